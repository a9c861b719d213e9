// The `menu-` events: the page's entry point for a native menu. Nothing in this program emits
// them yet; each runs the same action as its menu item.

import type { ShellActions } from './actions';

/** The Language menu's ids, each also an event `menu-lang-<id>`. */
const MENU_LANGUAGE_IDS = [
  'plaintext', 'javascript', 'typescript', 'html', 'css', 'scss', 'sass', 'less', 'json', 'xml',
  'yaml', 'toml', 'ini', 'python', 'java', 'c', 'cpp', 'csharp', 'go', 'rust', 'ruby', 'php',
  'swift', 'kotlin', 'scala', 'r', 'lua', 'perl', 'shell', 'powershell', 'bat', 'markdown',
  'latex', 'sql',
] as const;

const PLAIN_MENU_EVENTS: Readonly<Record<string, keyof ShellActions>> = {
  'menu-new': 'newFile',
  'menu-open': 'openFile',
  'menu-open_folder': 'openFolder',
  'menu-save': 'save',
  'menu-save_as': 'saveAs',
  'menu-close': 'close',
  'menu-find': 'find',
  'menu-replace': 'replace',
  'menu-goto': 'goToLine',
  'menu-toggle_theme': 'toggleTheme',
  'menu-toggle_wrap': 'toggleWordWrap',
  'menu-toggle_explorer': 'toggleExplorer',
  'menu-copy_path': 'copyPath',
  'menu-preferences': 'preferences',
  'menu-shortcuts': 'keyboardShortcuts',
  'menu-toggle_split': 'toggleSplit',
  'menu-open_right_pane': 'openInRightPane',
  'menu-swap_panes': 'swapPanes',
};

const RECENT_FILE_EVENT = 'menu-recent-file';

/** Every event name the shell subscribes to. */
export const MENU_EVENT_NAMES: readonly string[] = [
  ...Object.keys(PLAIN_MENU_EVENTS),
  RECENT_FILE_EVENT,
  ...MENU_LANGUAGE_IDS.map((id) => `menu-lang-${id}`),
];

/** The index a recent-file payload names: its leading base-10 digits, or null. */
function recentFileIndex(payload: unknown): number | null {
  const index = Number.parseInt(String(payload), 10);
  return Number.isNaN(index) ? null : index;
}

/** Runs what one `menu-` event asks for, on the actions and recent files of the moment. */
export function runMenuEvent(
  event: string,
  payload: unknown,
  actions: ShellActions,
  recentFiles: readonly string[],
): void {
  const plain = PLAIN_MENU_EVENTS[event];
  if (plain) {
    (actions[plain] as () => void)();
  } else if (event === RECENT_FILE_EVENT) {
    const index = recentFileIndex(payload);
    if (index !== null && index >= 0 && index < recentFiles.length) actions.openRecent(recentFiles[index]);
  } else if (event.startsWith('menu-lang-')) {
    actions.changeLanguage(event.slice('menu-lang-'.length));
  }
}
