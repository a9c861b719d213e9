import {
  DEFAULT_KEYBINDINGS,
  effectiveKeybinding,
  formatKeybinding,
  type KeybindingId,
  keyCombination,
  refusalOf,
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
  target: null,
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
    [press('P', { ctrl: true, shift: true }), 'commandPalette'],
    [press('s', { ctrl: true, alt: true }), 'save'],
    [press('S', { ctrl: true, shift: true, alt: true }), 'saveAs'],
    [press('N', { ctrl: true, shift: true }), 'new'],
    [press('n', { ctrl: true, meta: true }), 'new'],
    [press('p', { ctrl: true }), null],
    [press('/', { ctrl: true }), null],
    [press('z', { alt: true }), null],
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

  test('a recorded combination matches only with exactly its modifiers', () => {
    const keybindings = { save: 'Cmd+Alt+K' };
    expect(commandFor(keybindings, press('K', { ctrl: true, alt: true, shift: true }))).toBeNull();
    expect(commandFor(keybindings, press('k', { ctrl: true, alt: true, meta: true }))).toBeNull();
    expect(commandFor(keybindings, press('k', { ctrl: true }))).toBeNull();
  });

  test('a combination the user set wins over a default it shadows', () => {
    expect(commandFor({ find: 'Cmd+N' }, press('n', { ctrl: true }))).toBe('find');
    expect(commandFor({ find: 'Cmd+N' }, press('N', { ctrl: true, shift: true }))).toBe('new');
    expect(commandFor({ saveAs: 'Cmd+S' }, press('s', { ctrl: true }))).toBe('saveAs');
  });

  test('Toggle Comment and Toggle Word Wrap act from the window only with a combination of their own', () => {
    expect(commandFor({ toggleComment: 'Cmd+/', wordWrap: 'Alt+Z' }, press('/', { ctrl: true }))).toBeNull();
    expect(commandFor({ toggleComment: 'Cmd+/', wordWrap: 'Alt+Z' }, press('z', { alt: true }))).toBeNull();
    expect(commandFor({ toggleComment: 'Cmd+Alt+/' }, press('/', { ctrl: true, alt: true }))).toBe('toggleComment');
    expect(commandFor({ wordWrap: 'Alt+W' }, press('w', { alt: true }))).toBe('wordWrap');
  });

  test.each([
    [{ close: 'Cmd++' }, press('+', { ctrl: true }), 'close'],
    [{ close: 'Shift+Alt+F5' }, press('F5', { shift: true, alt: true }), 'close'],
    [{ close: 'Escape' }, press('Escape'), 'close'],
    [{ close: 'F5' }, press('F5'), 'close'],
    [{ wordWrap: 'Alt+Q' }, press('q', { alt: true }), 'wordWrap'],
    [{ wordWrap: 'Cmd+Shift+Alt+Space' }, press(' ', { ctrl: true, shift: true, alt: true }), 'wordWrap'],
  ])('takes %o from the recorder', (keybindings, event, command) => {
    expect(commandFor(keybindings, event)).toBe(command);
  });

  test.each([
    ['a letter', { wordWrap: 'Q' }, press('q')],
    ['a letter with Shift', { wordWrap: 'Shift+Q' }, press('Q', { shift: true })],
    ['a digit', { close: '7' }, press('7')],
    ['a symbol', { close: '/' }, press('/')],
    ['the space bar', { close: 'Space' }, press(' ')],
    ['a letter beyond ASCII', { close: 'É' }, press('é')],
  ])('a stored combination of %s alone is ignored: the key still types', (_what, keybindings, event) => {
    expect(commandFor(keybindings, event)).toBeNull();
    expect(event.preventDefault).not.toHaveBeenCalled();
  });

  test('a command whose stored combination is ignored keeps its default', () => {
    expect(commandFor({ save: 'S' }, press('s', { ctrl: true }))).toBe('save');
    expect(effectiveKeybinding({ save: 'S' }, DEFAULT_KEYBINDINGS[2])).toBe('Cmd+S');
  });

  test('leaves out commands without an action', () => {
    const bindings = resolveShortcutBindings({}, { save: () => {} });
    expect(bindings).toEqual([{ key: 'S', ctrlOrCmd: true, action: expect.any(Function) }]);
  });
});

describe('refusalOf', () => {
  test.each(['Q', 'Shift+Q', '7', 'Shift+/', 'Space', 'Shift+Space', 'É'])('refuses %s: it types text', (combination) => {
    expect(refusalOf(combination)).toBe(`${combination} types text: hold Ctrl, Cmd or Alt with it.`);
  });

  test.each(['Cmd+Q', 'Alt+Q', 'Shift+Alt+Q', 'Cmd+Space', 'Cmd++', 'Escape', 'Tab', 'F5', 'Shift+ArrowUp', 'Enter'])(
    'takes %s',
    (combination) => {
      expect(refusalOf(combination)).toBeNull();
    },
  );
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
