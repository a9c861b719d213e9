// Records shared across the page: the host's answers and the page's own document state.

/** One document to reopen at start-up, as the host stores it. */
export interface SessionFile {
  path: string;
  cursor_line: number;
  cursor_column: number;
  scroll_top: number;
  scroll_left: number;
  is_untitled: boolean;
}

/** One entry of a directory listing. */
export interface FileEntry {
  name: string;
  path: string;
  is_directory: boolean;
  size: number | null;
  modified: number | null;
}

/** The answer of `read_file_content`: the decoded text and the file's length in bytes. */
export interface FileContent {
  content: string;
  size: number;
}

/** File times are whole seconds since 1970-01-01 UTC. */
export interface FileMetadata {
  modified: number;
}

export interface PathMetadata {
  path: string;
  modified: number;
}

export type ThemeName = 'dark' | 'light';
export type EditorThemeName = 'vs-dark' | 'vs-light' | 'hc-black' | 'hc-light';
export type AutosaveMode = 'off' | 'afterDelay' | 'onFocusChange';

/**
 * The settings record the host keeps. The host checks only JSON types, so the
 * enumerated strings may hold any text (an unknown autosave mode acts as "off").
 */
export interface AppSettings {
  theme: ThemeName | (string & {});
  fontFamily: string;
  fontSize: number;
  wordWrap: boolean;
  recentFiles: string[];
  lastSession: SessionFile[];
  autosave: AutosaveMode | (string & {});
  autosaveDelay: number;
  showMinimap: boolean;
  editorTheme: EditorThemeName | (string & {});
  keybindings: Record<string, string>;
  sortJsonKeys: boolean;
  openedFolder: string | null;
  sidebarWidth: number;
  sidebarCollapsed: boolean;
  activeTabPath: string | null;
}

/**
 * The page's settings record: the host's keys plus the column selection choice, which the host
 * keeps only once it has been made. Absent means off.
 */
export interface EditorSettings extends AppSettings {
  enableColumnSelection?: boolean;
}

/** One open document. Records are replaced, never changed in place. */
export interface Tab {
  id: string;
  /** Exactly as it came from a dialog, the session, the explorer or a rename; null until first saved. */
  path: string | null;
  title: string;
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

export type ToastType = 'error' | 'warning' | 'success' | 'info';

/** One notification card. A duration of 0 or less keeps it until closed. */
export interface Toast {
  id: string;
  type: ToastType;
  message: string;
  duration: number;
}
