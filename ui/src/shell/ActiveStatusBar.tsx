import { useCallback, useMemo, useSyncExternalStore } from 'react';
import { afterInputPauseOf } from '../common/afterInputPause';
import { useTabTextCounts } from '../editor/useTabTextCounts';
import type { Tab } from '../records/tab';
import { StatusBar, type StatusBarProps } from './StatusBar';

type FromTheTab = 'line' | 'column' | 'language' | 'encoding' | 'eol' | 'fileSize' | 'counts' | 'selectionLength';

export interface ActiveStatusBarProps extends Omit<StatusBarProps, FromTheTab> {
  tab: Tab;
  /** The tab list as it is now: while the caret moves it is ahead of the last render. */
  currentTabs: () => readonly Tab[];
  /** Called after every edit and caret move that the editors report. */
  subscribeActivity: (listener: () => void) => () => void;
}

/**
 * The status bar of the active tab. It follows the caret and the text by itself, so that a key
 * press renders this bar and not the whole shell. Caret and counts follow together once input
 * pauses: a frame that changes both the edited line and the bar at the window's foot is painted
 * as one update spanning the whole page, and a bar repainted after every key of a held key or
 * fast typing doubles the frames the window draws.
 */
export function ActiveStatusBar({ tab, currentTabs, subscribeActivity, ...controls }: ActiveStatusBarProps) {
  const tabId = tab.id;
  const readTab = useCallback(() => currentTabs().find((candidate) => candidate.id === tabId) ?? tab, [currentTabs, tabId, tab]);
  // One render for a burst of activity, once it pauses.
  const subscribeAfterPause = useMemo(() => afterInputPauseOf(subscribeActivity), [subscribeActivity]);
  const current = useSyncExternalStore(subscribeAfterPause, readTab);
  const counts = useTabTextCounts(current);
  return (
    <StatusBar
      line={current.cursorLine}
      column={current.cursorColumn}
      language={current.language}
      encoding={current.encoding}
      eol={current.eol}
      counts={counts}
      fileSize={counts.chars}
      selectionLength={0}
      {...controls}
    />
  );
}
