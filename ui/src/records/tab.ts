// One open document as the page keeps it.

/** One open document. Records are replaced, never changed in place. */
export interface Tab {
  id: string;
  /** Exactly as it came from a dialog, the session, the explorer or a rename; null until first saved. */
  path: string | null;
  title: string;
  /**
   * The whole text the tab was last given: opened, reloaded or rewritten by a tool. Typing does
   * not copy the text here; `currentTabText` gives the text as edited.
   */
  content: string;
  cursorLine: number;
  cursorColumn: number;
  isDirty: boolean;
  language: string;
  isReadOnly: boolean;
  encoding: string;
  eol: LineEnding;
  scrollTop: number;
  scrollLeft: number;
  isUntitled: boolean;
  externallyModified: boolean;
}

export type LineEnding = 'LF' | 'CRLF';
