import { expect, test } from 'vitest';
import type { ShellActions } from './actions';
import { globalShortcuts } from './globalShortcuts';
import { handleShortcut } from './shortcuts';

function pressing(keybindings: Record<string, string> | undefined) {
  const ran: string[] = [];
  const actions = new Proxy({} as ShellActions, { get: (_target, name) => () => ran.push(String(name)) });
  const bindings = globalShortcuts(actions, keybindings);
  return (key: string, modifiers: Partial<KeyboardEventInit> = {}) => {
    ran.length = 0;
    handleShortcut(new KeyboardEvent('keydown', { key, cancelable: true, ...modifiers }), bindings);
    return ran.join(',') || 'nothing';
  };
}

const ctrl = { ctrlKey: true };

/** The twelve shortcuts of the window, as a user presses them. */
const WINDOW_SHORTCUTS = [
  ['Ctrl+N', 'newFile'],
  ['Ctrl+O', 'openFile'],
  ['Ctrl+Shift+S', 'saveAs'],
  ['Ctrl+S', 'save'],
  ['Ctrl+W', 'close'],
  ['Ctrl+F', 'find'],
  ['Ctrl+H', 'replace'],
  ['Ctrl+G', 'goToLine'],
  ['Ctrl+Shift+P', 'commandPalette'],
  ['Ctrl+\\', 'toggleSplit'],
  ['Ctrl+=', 'zoomIn'],
  ['Ctrl+-', 'zoomOut'],
];

const KEYS = [
  ...'abcdefghijklmnopqrstuvwxyz0123456789',
  ...'`-=[]\\;\',./+',
  ' ',
  ...['Escape', 'Tab', 'Enter', 'Backspace', 'Delete', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'F1', 'F5', 'F12'],
];

/** Every key above with every set of Ctrl, Shift, Alt and the system key, named as the user would. */
function everyPress(): { name: string; key: string; modifiers: Partial<KeyboardEventInit> }[] {
  const presses = [];
  for (let held = 0; held < 16; held += 1) {
    const modifiers = { ctrlKey: (held & 1) !== 0, shiftKey: (held & 2) !== 0, altKey: (held & 4) !== 0, metaKey: (held & 8) !== 0 };
    const prefix = [modifiers.metaKey && 'Super', modifiers.ctrlKey && 'Ctrl', modifiers.shiftKey && 'Shift', modifiers.altKey && 'Alt'].filter(Boolean);
    for (const key of KEYS) {
      const typed = modifiers.shiftKey && key.length === 1 ? key.toUpperCase() : key;
      presses.push({ name: [...prefix, typed.toUpperCase()].join('+'), key: typed, modifiers });
    }
  }
  return presses;
}

test('without stored combinations the window answers exactly its twelve shortcuts, and nothing else', () => {
  const press = pressing({});
  const answered = everyPress().flatMap(({ name, key, modifiers }) => {
    const ran = press(key, modifiers);
    return ran === 'nothing' ? [] : [[name, ran]];
  });
  expect(answered.sort()).toEqual([...WINDOW_SHORTCUTS].sort());
});

test.each([
  ['N', { ...ctrl, shiftKey: true }],
  ['n', { ...ctrl, altKey: true }],
  ['p', ctrl],
  ['s', {}],
  ['z', { altKey: true }],
  ['/', ctrl],
])('without stored combinations %s with %o runs nothing', (key, modifiers) => {
  expect(pressing({})(key, modifiers)).toBe('nothing');
});

test.each([
  ['a letter', { wordWrap: 'Q' }, 'q', {}],
  ['a letter with Shift', { find: 'Shift+F' }, 'F', { shiftKey: true }],
  ['the space bar', { close: 'Space' }, ' ', {}],
])('a stored combination of %s alone is ignored', (_what, keybindings, key, modifiers) => {
  expect(pressing(keybindings)(key, modifiers)).toBe('nothing');
});

test('a stored combination is the one that works, and the default it replaced does nothing', () => {
  const press = pressing({ save: 'Cmd+Alt+S', wordWrap: 'Cmd+Shift+W' });
  expect(press('s', { ...ctrl, altKey: true })).toBe('save');
  expect(press('s', ctrl)).toBe('nothing');
  expect(press('W', { ...ctrl, shiftKey: true })).toBe('toggleWordWrap');
  expect(press('w', ctrl)).toBe('close');
});

test('a combination stored over a fixed shortcut wins', () => {
  expect(pressing({ goToLine: 'Cmd+=' })('=', ctrl)).toBe('goToLine');
});
