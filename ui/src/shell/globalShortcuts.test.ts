import { expect, test } from 'vitest';
import { handleShortcut } from '../common/shortcuts';
import type { ShellActions } from './actions';
import { globalShortcuts } from './globalShortcuts';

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

/** What the window's twelve shortcuts run, by key; Shift decides between two for S and P. */
function defaultAction(key: string, shift: boolean): string {
  const byKey: Record<string, string> = {
    n: 'newFile', o: 'openFile', s: shift ? 'saveAs' : 'save', w: 'close', f: 'find', h: 'replace',
    g: 'goToLine', p: shift ? 'commandPalette' : 'nothing', '\\': 'toggleSplit', '=': 'zoomIn', '-': 'zoomOut',
  };
  return byKey[key.toLowerCase()] ?? 'nothing';
}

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

test('without stored combinations Ctrl with one of the twelve keys runs its shortcut, whatever else is held', () => {
  const press = pressing({});
  const wrong = everyPress().flatMap(({ name, key, modifiers }) => {
    const expected = modifiers.ctrlKey ? defaultAction(key, modifiers.shiftKey === true) : 'nothing';
    const ran = press(key, modifiers);
    return ran === expected ? [] : [`${name} ran ${ran}, not ${expected}`];
  });
  expect(wrong).toEqual([]);
});

test.each([
  ['N', { ...ctrl, shiftKey: true }, 'newFile'],
  ['n', { ...ctrl, altKey: true }, 'newFile'],
  ['n', { ...ctrl, metaKey: true }, 'newFile'],
  ['s', { ...ctrl, altKey: true }, 'save'],
  ['S', { ...ctrl, shiftKey: true, altKey: true }, 'saveAs'],
  ['P', { ...ctrl, shiftKey: true, altKey: true }, 'commandPalette'],
  ['\\', { ...ctrl, altKey: true }, 'toggleSplit'],
  ['p', ctrl, 'nothing'],
  ['s', {}, 'nothing'],
  ['n', { metaKey: true }, 'nothing'],
  ['z', { altKey: true }, 'nothing'],
  ['/', ctrl, 'nothing'],
])('without stored combinations %s with %o runs %s', (key, modifiers, expected) => {
  expect(pressing({})(key, modifiers)).toBe(expected);
});

test('a recorded combination runs on exactly the keys recorded', () => {
  const press = pressing({ find: 'Cmd+Alt+K', close: 'F9' });
  expect(press('k', { ...ctrl, altKey: true })).toBe('find');
  expect(press('K', { ...ctrl, shiftKey: true, altKey: true })).toBe('nothing');
  expect(press('k', { ...ctrl, altKey: true, metaKey: true })).toBe('nothing');
  expect(press('k', ctrl)).toBe('nothing');
  expect(press('F9', {})).toBe('close');
  expect(press('F9', ctrl)).toBe('nothing');
  expect(press('F9', { shiftKey: true })).toBe('nothing');
});

test('defaults stored as they are, as Reset All leaves them, stay as lenient as the defaults', () => {
  const press = pressing({ new: 'Cmd+N', save: 'Cmd+S', saveAs: 'Cmd+Shift+S' });
  expect(press('N', { ...ctrl, shiftKey: true })).toBe('newFile');
  expect(press('s', { ...ctrl, altKey: true })).toBe('save');
  expect(press('S', { ...ctrl, shiftKey: true })).toBe('saveAs');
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
