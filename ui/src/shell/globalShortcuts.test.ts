import { expect, test } from 'vitest';
import { handleShortcut } from '../utils/shortcuts';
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

test.each([
  ['n', ctrl, 'newFile'],
  ['N', { ...ctrl, shiftKey: true }, 'newFile'],
  ['n', { ...ctrl, altKey: true }, 'newFile'],
  ['o', ctrl, 'openFile'],
  ['S', { ...ctrl, shiftKey: true }, 'saveAs'],
  ['s', ctrl, 'save'],
  ['w', ctrl, 'close'],
  ['f', ctrl, 'find'],
  ['h', ctrl, 'replace'],
  ['g', ctrl, 'goToLine'],
  ['P', { ...ctrl, shiftKey: true }, 'commandPalette'],
  ['p', ctrl, 'nothing'],
  ['\\', ctrl, 'toggleSplit'],
  ['=', ctrl, 'zoomIn'],
  ['-', ctrl, 'zoomOut'],
  ['s', {}, 'nothing'],
])('without stored combinations %s with %o runs %s', (key, modifiers, expected) => {
  expect(pressing({})(key, modifiers)).toBe(expected);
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
