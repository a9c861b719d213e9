import {
  DEFAULT_KEYBINDINGS,
  formatKeybinding,
  type KeybindingId,
  keyCombination,
  resolveShortcutBindings,
} from './keybindings';
import { formatShortcut, handleShortcut } from './shortcuts';

const press = (key: string, modifiers: { ctrl?: boolean; meta?: boolean; shift?: boolean; alt?: boolean } = {}) => ({
  key,
  ctrlKey: modifiers.ctrl ?? false,
  metaKey: modifiers.meta ?? false,
  shiftKey: modifiers.shift ?? false,
  altKey: modifiers.alt ?? false,
  preventDefault: vi.fn(),
});

describe('keyCombination', () => {
  test.each([
    [press('k', { ctrl: true, shift: true }), 'Cmd+Shift+K'],
    [press(' ', { ctrl: true }), 'Cmd+Space'],
    [press('Escape'), 'Escape'],
    [press('s', { meta: true }), 'Cmd+S'],
    [press('z', { alt: true }), 'Alt+Z'],
    [press('F5', { shift: true, alt: true }), 'Shift+Alt+F5'],
    [press('ArrowUp', { ctrl: true, alt: true }), 'Cmd+Alt+ArrowUp'],
    [press('/', { ctrl: true }), 'Cmd+/'],
    [press('+', { ctrl: true }), 'Cmd++'],
    [press('Tab'), 'Tab'],
  ])('names %o as %s', (event, combination) => {
    expect(keyCombination(event)).toBe(combination);
  });

  test.each(['Control', 'Meta', 'Shift', 'Alt'])('a %s press alone names nothing', (key) => {
    expect(keyCombination(press(key, { ctrl: true, shift: true }))).toBeNull();
  });
});

describe('resolveShortcutBindings', () => {
  const ids = DEFAULT_KEYBINDINGS.map((definition) => definition.id);

  /** Which command a key press runs with these stored combinations, or null. */
  function commandFor(keybindings: Record<string, string>, event: ReturnType<typeof press>): KeybindingId | null {
    let ran: KeybindingId | null = null;
    const actions = Object.fromEntries(ids.map((id) => [id, () => (ran = id)]));
    handleShortcut(event, resolveShortcutBindings(keybindings, actions));
    return ran;
  }

  test.each([
    [press('n', { ctrl: true }), 'new'],
    [press('s', { ctrl: true }), 'save'],
    [press('S', { ctrl: true, shift: true }), 'saveAs'],
    [press('s', { ctrl: true, alt: true }), 'save'],
    [press('S', { ctrl: true, shift: true, alt: true }), 'saveAs'],
    [press('N', { ctrl: true, shift: true }), 'new'],
    [press('P', { ctrl: true, shift: true }), 'commandPalette'],
    [press('p', { ctrl: true }), null],
    [press('/', { ctrl: true }), 'toggleComment'],
    [press('z', { alt: true }), 'wordWrap'],
    [press('z'), null],
    [press('s'), null],
  ])('with the defaults, %o runs %s', (event, command) => {
    expect(commandFor({}, event)).toBe(command);
  });

  test('an empty stored entry means the default', () => {
    expect(commandFor({ save: '' }, press('s', { ctrl: true }))).toBe('save');
  });

  test('a stored combination replaces the default', () => {
    const keybindings = { save: 'Cmd+Alt+K' };
    expect(commandFor(keybindings, press('k', { ctrl: true, alt: true }))).toBe('save');
    expect(commandFor(keybindings, press('s', { ctrl: true }))).toBeNull();
  });

  test('a combination the user set wins over a default it shadows', () => {
    expect(commandFor({ find: 'Cmd+N' }, press('n', { ctrl: true }))).toBe('find');
    expect(commandFor({ saveAs: 'Cmd+S' }, press('s', { ctrl: true }))).toBe('saveAs');
  });

  test('the exact combination pressed wins over one that tolerates extra modifiers', () => {
    expect(commandFor({ find: 'Cmd+S' }, press('S', { ctrl: true, shift: true }))).toBe('saveAs');
    expect(commandFor({ open: 'Cmd+Alt+Z' }, press('z', { ctrl: true, alt: true }))).toBe('open');
    expect(commandFor({ open: 'Cmd+Alt+Z' }, press('z', { alt: true }))).toBe('wordWrap');
  });

  test.each([
    [{ close: 'Space' }, press(' '), 'close'],
    [{ close: 'Cmd++' }, press('+', { ctrl: true }), 'close'],
    [{ close: 'Shift+Alt+F5' }, press('F5', { shift: true, alt: true }), 'close'],
    [{ close: 'Escape' }, press('Escape'), 'close'],
  ])('takes %o from the recorder', (keybindings, event, command) => {
    expect(commandFor(keybindings, event)).toBe(command);
  });

  test('leaves out commands without an action', () => {
    const bindings = resolveShortcutBindings({}, { save: () => {} });
    expect(bindings.map(({ key, ctrlOrCmd }) => ({ key, ctrlOrCmd }))).toEqual([
      { key: 'S', ctrlOrCmd: true },
      { key: 'S', ctrlOrCmd: true },
    ]);
  });
});

describe('formatKeybinding', () => {
  test('labels the defaults as the fixed shortcut labels do', () => {
    expect(formatKeybinding('Cmd+N')).toBe(formatShortcut('n'));
    expect(formatKeybinding('Cmd+Shift+S')).toBe(formatShortcut('s', true, true));
  });

  test.each([
    ['Cmd+Shift+K', 'Ctrl+Shift+K'],
    ['Alt+Z', 'Alt+Z'],
    ['Cmd+Space', 'Ctrl+Space'],
    ['Shift+Alt+F5', 'Shift+Alt+F5'],
    ['Cmd++', 'Ctrl++'],
    ['Escape', 'Escape'],
  ])('labels %s as %s', (combination, label) => {
    expect(formatKeybinding(combination)).toBe(label);
  });
});
