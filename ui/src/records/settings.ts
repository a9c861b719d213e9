// The settings record: its fields and the values the page uses until the host's record is read.

import type { SessionFile } from './host';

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

export const DEFAULT_FONT_SIZE = 14;
export const DEFAULT_SIDEBAR_WIDTH = 250;

/** Used until the first read of the host's record succeeds, and whenever it fails. */
export const DEFAULT_SETTINGS: EditorSettings = {
  theme: 'dark',
  fontFamily: 'Consolas',
  fontSize: DEFAULT_FONT_SIZE,
  wordWrap: false,
  recentFiles: [],
  lastSession: [],
  autosave: 'off',
  autosaveDelay: 2000,
  showMinimap: false,
  editorTheme: 'vs-dark',
  keybindings: {},
  sortJsonKeys: false,
  openedFolder: null,
  sidebarWidth: DEFAULT_SIDEBAR_WIDTH,
  sidebarCollapsed: false,
  activeTabPath: null,
  // No column selection choice: the editor's selections stay ordinary until the user asks.
};
