// The session the page leaves for the next start: the documents that have a path, and which was active.

import type { StoredSessionFile } from '../host/client';
import type { Tab } from '../records/tab';

export interface SessionToStore {
  session: StoredSessionFile[];
  /** Null when the active tab is untitled or none is active; left out when the id names no tab. */
  activeTabPath?: string | null;
}

/** Every tab that has a path, in tab order, with its caret and scroll position. */
export function sessionToStore(tabs: readonly Tab[], activeTabId: string | null): SessionToStore {
  const session = tabs
    .filter((tab): tab is Tab & { path: string } => tab.path !== null)
    .map((tab) => ({
      path: tab.path,
      cursor_line: tab.cursorLine,
      cursor_column: tab.cursorColumn,
      scroll_top: tab.scrollTop,
      scroll_left: tab.scrollLeft,
    }));
  if (activeTabId === null) return { session, activeTabPath: null };
  const active = tabs.find((tab) => tab.id === activeTabId);
  return active ? { session, activeTabPath: active.path } : { session };
}
