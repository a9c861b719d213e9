import type { EditorSettings } from './types';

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
