import { useCallback, useMemo, useSyncExternalStore } from 'react';
import { afterPaintOf } from '../common/afterPaint';
import { useTabTextCounts } from '../editor/useTabTextCounts';
import type { Tab } from '../tabs/tab';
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
 * press renders this bar and not the whole shell. Caret and counts follow once the key has
 * painted, together: a frame that changes both the edited line and the bar at the window's foot
 * is painted as one update spanning the whole page (measured here: 3-4 ms more before the key's
 * pixels show), and the bar was painted twice per key.
 */
export function ActiveStatusBar({ tab, currentTabs, subscribeActivity, ...controls }: ActiveStatusBarProps) {
  const tabId = tab.id;
  const readTab = useCallback(() => currentTabs().find((candidate) => candidate.id === tabId) ?? tab, [currentTabs, tabId, tab]);
  // One render for a burst of activity, after the frame that shows it in the editor.
  const subscribeAfterPaint = useMemo(() => afterPaintOf(subscribeActivity), [subscribeActivity]);
  const current = useSyncExternalStore(subscribeAfterPaint, readTab);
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
