// The user-level actions of the shell, by name, so that shortcuts, `menu-` events and menus
// can all refer to the same ones.

export interface ShellActions {
  newFile: () => void;
  openFile: () => void;
  openFolder: () => void;
  save: () => void;
  saveAs: () => void;
  close: () => void;
  find: () => void;
  replace: () => void;
  toggleComment: () => void;
  goToLine: () => void;
  commandPalette: () => void;
  preferences: () => void;
  keyboardShortcuts: () => void;
  toggleTheme: () => void;
  toggleWordWrap: () => void;
  toggleReadOnly: () => void;
  toggleExplorer: () => void;
  toggleSplit: () => void;
  openInRightPane: () => void;
  swapPanes: () => void;
  zoomIn: () => void;
  zoomOut: () => void;
  toggleMinimap: () => void;
  copyPath: () => void;
  changeLanguage: (languageId: string) => void;
  openRecent: (path: string) => void;
}
