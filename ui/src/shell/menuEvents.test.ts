import { expect, test } from 'vitest';
import type { ShellActions } from './actions';
import { MENU_EVENT_NAMES, runMenuEvent } from './menuEvents';

function recordingActions() {
  const ran: unknown[][] = [];
  const actions = new Proxy({} as ShellActions, {
    get: (_target, name) => (...args: unknown[]) => ran.push([name, ...args]),
  });
  return { ran, actions };
}

test.each([
  ['menu-new', 'newFile'],
  ['menu-open', 'openFile'],
  ['menu-open_folder', 'openFolder'],
  ['menu-save', 'save'],
  ['menu-save_as', 'saveAs'],
  ['menu-close', 'close'],
  ['menu-find', 'find'],
  ['menu-replace', 'replace'],
  ['menu-goto', 'goToLine'],
  ['menu-toggle_theme', 'toggleTheme'],
  ['menu-toggle_wrap', 'toggleWordWrap'],
  ['menu-toggle_explorer', 'toggleExplorer'],
  ['menu-copy_path', 'copyPath'],
  ['menu-preferences', 'preferences'],
  ['menu-shortcuts', 'keyboardShortcuts'],
  ['menu-toggle_split', 'toggleSplit'],
  ['menu-open_right_pane', 'openInRightPane'],
  ['menu-swap_panes', 'swapPanes'],
])('%s runs %s', (event, action) => {
  const { ran, actions } = recordingActions();
  runMenuEvent(event, { ignored: true }, actions, []);
  expect(ran).toEqual([[action]]);
  expect(MENU_EVENT_NAMES).toContain(event);
});

test('a language event changes the language to the id in its name', () => {
  const { ran, actions } = recordingActions();
  runMenuEvent('menu-lang-cpp', null, actions, []);
  expect(ran).toEqual([['changeLanguage', 'cpp']]);
  expect(MENU_EVENT_NAMES.filter((name) => name.startsWith('menu-lang-'))).toHaveLength(34);
});

test.each([
  ['2', [['openRecent', 'c']]],
  [1, [['openRecent', 'b']]],
  ['0 and more', [['openRecent', 'a']]],
  ['3', []],
  ['-1', []],
  ['x1', []],
  [null, []],
])('the recent-file payload %o opens %o', (payload, expected) => {
  const { ran, actions } = recordingActions();
  runMenuEvent('menu-recent-file', payload, actions, ['a', 'b', 'c']);
  expect(ran).toEqual(expected);
});
