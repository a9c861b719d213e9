// Whether the editor shows two panes, and which tab the right pane shows. Memory only.

import { useCallback } from 'react';
import { useCurrentState } from '../common/useCurrentState';

interface SplitViewState {
  splitViewEnabled: boolean;
  rightPaneTabId: string | null;
}

export function useSplitView() {
  const [state, read, update] = useCurrentState<SplitViewState>({ splitViewEnabled: false, rightPaneTabId: null });

  const toggleSplitView = useCallback(
    () =>
      update((s) =>
        s.splitViewEnabled ? { splitViewEnabled: false, rightPaneTabId: null } : { ...s, splitViewEnabled: true },
      ),
    [update],
  );

  const openInRightPane = useCallback(
    (tabId: string) => update(() => ({ splitViewEnabled: true, rightPaneTabId: tabId })),
    [update],
  );

  const closeRightPane = useCallback(
    () => update((s) => (s.rightPaneTabId === null ? s : { ...s, rightPaneTabId: null })),
    [update],
  );

  /** The right pane takes the left tab; the caller makes the returned id the active tab. */
  const swapPanes = useCallback(
    (leftTabId?: string | null): string | undefined => {
      const previous = read().rightPaneTabId;
      if (!leftTabId || previous === null) return undefined;
      update((s) => ({ ...s, rightPaneTabId: leftTabId }));
      return previous;
    },
    [read, update],
  );

  const disableSplitView = useCallback(
    () => update(() => ({ splitViewEnabled: false, rightPaneTabId: null })),
    [update],
  );

  /** A closed tab must not stay in the right pane, or Swap Panes would bring it back. */
  const forgetTab = useCallback(
    (tabId: string) => update((s) => (s.rightPaneTabId === tabId ? { ...s, rightPaneTabId: null } : s)),
    [update],
  );

  return { ...state, toggleSplitView, openInRightPane, closeRightPane, swapPanes, disableSplitView, forgetTab };
}
