import { useEffect, useMemo, useState } from 'react';
import { afterInputPauseOf } from '../common/afterInputPause';
import type { Tab } from '../records/tab';
import { currentTabCounts, subscribeTabText } from './tabModels';

export interface TextCounts {
  /** Length in UTF-16 code units. */
  chars: number;
  words: number;
}

const NO_TEXT: TextCounts = { chars: 0, words: 0 };

/**
 * The length and word count of the tab's current text. An edit never waits for them: they
 * follow once input pauses, once for a burst of edits (the word count walks the whole text).
 */
export function useTabTextCounts(tab: Pick<Tab, 'id' | 'content'> | null): TextCounts {
  const [edits, setEdits] = useState(0);
  const tabId = tab?.id ?? null;
  useEffect(() => {
    if (tabId === null) return;
    const subscribeEdits = afterInputPauseOf((listener) => subscribeTabText(tabId, listener));
    return subscribeEdits(() => setEdits((count) => count + 1));
  }, [tabId]);
  const content = tab?.content;
  // A caret move gives a new record but the same text: nothing to count again.
  return useMemo(
    () => (tabId === null || content === undefined ? NO_TEXT : currentTabCounts({ id: tabId, content })),
    [tabId, content, edits],
  );
}
