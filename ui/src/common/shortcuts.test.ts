import { afterEach, describe, expect, test, vi } from 'vitest';
import { formatShortcut, handleShortcut, type ShortcutBinding } from './shortcuts';

function keyDown(key: string, modifiers: Partial<KeyboardEventInit> = {}): KeyboardEvent {
  return new KeyboardEvent('keydown', { key, cancelable: true, ...modifiers });
}

function recordingBindings() {
  const ran: string[] = [];
  const bind = (name: string, binding: Omit<ShortcutBinding, 'action'>): ShortcutBinding => ({
    ...binding,
    action: () => ran.push(name),
  });
  const bindings = [
    bind('saveAs', { key: 's', ctrlOrCmd: true, shift: true }),
    bind('save', { key: 's', ctrlOrCmd: true }),
    bind('new', { key: 'n', ctrlOrCmd: true }),
    bind('plainEscape', { key: 'Escape' }),
    bind('altOnly', { key: 'z', alt: true }),
  ];
  return { ran, bindings };
}

describe('handleShortcut off macOS', () => {
  test.each([
    ['Ctrl+Shift+S saves as', keyDown('S', { ctrlKey: true, shiftKey: true }), 'saveAs'],
    ['Ctrl+S saves', keyDown('s', { ctrlKey: true }), 'save'],
    ['Ctrl+N makes a new file', keyDown('n', { ctrlKey: true }), 'new'],
    ['a binding without the command test needs no modifier', keyDown('Escape'), 'plainEscape'],
    ['an Alt binding matches with Alt down', keyDown('z', { altKey: true }), 'altOnly'],
    // Modifiers a binding does not test are ignored.
    ['Ctrl+Shift+N makes a new file', keyDown('N', { ctrlKey: true, shiftKey: true }), 'new'],
    ['Ctrl+Alt+N makes a new file', keyDown('n', { ctrlKey: true, altKey: true }), 'new'],
    ['Ctrl with the system key and N makes a new file', keyDown('n', { ctrlKey: true, metaKey: true }), 'new'],
    ['Ctrl+Alt+S saves: Save As tests Shift, which is up', keyDown('s', { ctrlKey: true, altKey: true }), 'save'],
    ['Ctrl+Shift+Alt+S saves as', keyDown('S', { ctrlKey: true, shiftKey: true, altKey: true }), 'saveAs'],
    ['Ctrl+Escape for a binding without the command test', keyDown('Escape', { ctrlKey: true }), 'plainEscape'],
    ['Shift+Escape', keyDown('Escape', { shiftKey: true }), 'plainEscape'],
    ['Ctrl+Alt+Z for an Alt binding', keyDown('z', { ctrlKey: true, altKey: true }), 'altOnly'],
    ['Alt+Shift+Z for an Alt binding', keyDown('Z', { altKey: true, shiftKey: true }), 'altOnly'],
  ])('%s', (_name, event, expected) => {
    const { ran, bindings } = recordingBindings();
    expect(handleShortcut(event, bindings)).toBe(true);
    expect(ran).toEqual([expected]);
    expect(event.defaultPrevented).toBe(true);
  });

  test.each([
    ['S without Ctrl', keyDown('s')],
    ['Shift+S without Ctrl', keyDown('S', { shiftKey: true })],
    ['Cmd+S (the system key is not the command modifier here)', keyDown('s', { metaKey: true })],
    ['an Alt binding with Alt up', keyDown('z')],
    ['Ctrl+Z for an Alt binding', keyDown('z', { ctrlKey: true })],
    ['a key no binding names', keyDown('q', { ctrlKey: true })],
  ])('%s is left alone', (_name, event) => {
    const { ran, bindings } = recordingBindings();
    expect(handleShortcut(event, bindings)).toBe(false);
    expect(ran).toEqual([]);
    expect(event.defaultPrevented).toBe(false);
  });

  describe('an exact binding, as a recorded combination is', () => {
    const exact = (binding: Omit<ShortcutBinding, 'action' | 'exact'>) => {
      const ran: string[] = [];
      return { ran, bindings: [{ ...binding, exact: true, action: () => ran.push('ran') }] };
    };

    test.each([
      ['Ctrl+N', { key: 'n', ctrlOrCmd: true }, keyDown('n', { ctrlKey: true })],
      ['Ctrl+Alt+K', { key: 'k', ctrlOrCmd: true, alt: true }, keyDown('k', { ctrlKey: true, altKey: true })],
      ['Shift+F5', { key: 'F5', shift: true }, keyDown('F5', { shiftKey: true })],
      ['Escape', { key: 'Escape' }, keyDown('Escape')],
    ])('%s runs on exactly its keys', (_name, binding, event) => {
      const { ran, bindings } = exact(binding);
      expect(handleShortcut(event, bindings)).toBe(true);
      expect(ran).toEqual(['ran']);
    });

    test.each([
      ['Ctrl+N with Shift', { key: 'n', ctrlOrCmd: true }, keyDown('N', { ctrlKey: true, shiftKey: true })],
      ['Ctrl+N with Alt', { key: 'n', ctrlOrCmd: true }, keyDown('n', { ctrlKey: true, altKey: true })],
      ['Ctrl+N with the system key', { key: 'n', ctrlOrCmd: true }, keyDown('n', { ctrlKey: true, metaKey: true })],
      ['Ctrl+Alt+K without Alt', { key: 'k', ctrlOrCmd: true, alt: true }, keyDown('k', { ctrlKey: true })],
      ['Ctrl+Alt+K with Shift', { key: 'k', ctrlOrCmd: true, alt: true }, keyDown('K', { ctrlKey: true, shiftKey: true, altKey: true })],
      ['Shift+F5 with Ctrl', { key: 'F5', shift: true }, keyDown('F5', { ctrlKey: true, shiftKey: true })],
      ['Escape with Ctrl', { key: 'Escape' }, keyDown('Escape', { ctrlKey: true })],
      ['Escape with the system key', { key: 'Escape' }, keyDown('Escape', { metaKey: true })],
      ['Escape with Shift', { key: 'Escape' }, keyDown('Escape', { shiftKey: true })],
    ])('%s is left alone', (_name, binding, event) => {
      const { ran, bindings } = exact(binding);
      expect(handleShortcut(event, bindings)).toBe(false);
      expect(ran).toEqual([]);
      expect(event.defaultPrevented).toBe(false);
    });
  });

  test('only the first matching binding runs', () => {
    const ran: number[] = [];
    const bindings = [1, 2].map((n) => ({ key: 'g', ctrlOrCmd: true, action: () => ran.push(n) }));
    handleShortcut(keyDown('g', { ctrlKey: true }), bindings);
    expect(ran).toEqual([1]);
  });
});

describe('keys the focused place needs stay with it', () => {
  const places: [string, string, string][] = [
    ['the editor', '<div class="monaco-editor"><textarea></textarea></div>', 'textarea'],
    ['a text field', '<input type="text">', 'input'],
    ['a drop-down', '<select><option>a</option></select>', 'select'],
    ['an editable element', '<div contenteditable="true"><span>x</span></div>', 'span'],
    ['a dialog', '<div class="modal-overlay"><div class="modal"><button>Go</button></div></div>', 'button'],
    ['the command palette', '<div class="command-palette-overlay"><div class="command-palette"></div></div>', '.command-palette'],
    ['the page while a dialog is open', '<div class="modal-overlay"></div><button class="outside">x</button>', '.outside'],
  ];

  const OWN_KEYS: [string, { ctrlKey?: boolean; shiftKey?: boolean }][] = [
    ['Escape', {}],
    ['Tab', { shiftKey: true }],
    ['Enter', {}],
    ['Backspace', { ctrlKey: true }],
    ['Delete', {}],
    ['ArrowUp', { shiftKey: true }],
    ['ArrowLeft', {}],
    ['Home', {}],
    ['PageDown', {}],
  ];

  afterEach(() => {
    document.body.innerHTML = '';
  });

  /** Presses the key with the focus on `selector`, the window's handler listening as the shell's does. */
  function pressIn(markup: string, selector: string, key: string, modifiers: Partial<KeyboardEventInit> = {}) {
    document.body.innerHTML = markup;
    const ran: string[] = [];
    const bindings: ShortcutBinding[] = [
      ...OWN_KEYS.map(([key, modifiers]) => ({ key, ctrlOrCmd: modifiers.ctrlKey, shift: modifiers.shiftKey, action: () => ran.push(key) })),
      { key: 's', ctrlOrCmd: true, action: () => ran.push('save') },
      { key: 'F5', action: () => ran.push('F5') },
    ];
    const listener = (event: KeyboardEvent) => void handleShortcut(event, bindings);
    window.addEventListener('keydown', listener);
    const event = keyDown(key, { bubbles: true, ...modifiers });
    document.querySelector(selector)!.dispatchEvent(event);
    window.removeEventListener('keydown', listener);
    return { ran, prevented: event.defaultPrevented };
  }

  test.each(places)('in %s, Escape, Tab and the keys that write and move in text are left to it', (_place, markup, selector) => {
    for (const [key, modifiers] of OWN_KEYS) {
      expect(pressIn(markup, selector, key, modifiers), key).toEqual({ ran: [], prevented: false });
    }
  });

  test.each(places)('in %s, Ctrl+S and F5 still run their bindings', (_place, markup, selector) => {
    expect(pressIn(markup, selector, 's', { ctrlKey: true })).toEqual({ ran: ['save'], prevented: true });
    expect(pressIn(markup, selector, 'F5')).toEqual({ ran: ['F5'], prevented: true });
  });

  test('on the page itself, with no dialog open, those keys run their bindings', () => {
    const markup = '<div class="tab-bar"><button>+</button></div>';
    for (const [key, modifiers] of OWN_KEYS) {
      expect(pressIn(markup, 'button', key, modifiers), key).toEqual({ ran: [key], prevented: true });
    }
  });
});

test('formatShortcut off macOS joins Ctrl, Shift and the upper-cased key with "+"', () => {
  expect(formatShortcut('s')).toBe('Ctrl+S');
  expect(formatShortcut('S', true, true)).toBe('Ctrl+Shift+S');
  expect(formatShortcut('\\')).toBe('Ctrl+\\');
  expect(formatShortcut('k', false, true)).toBe('Shift+K');
  expect(formatShortcut('f5', false)).toBe('F5');
});

describe('on macOS', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  async function loadAsMac() {
    vi.stubGlobal('navigator', { ...navigator, platform: 'MacIntel' });
    vi.resetModules();
    return import('./shortcuts');
  }

  test('labels use the glyphs without a separator', async () => {
    const mac = await loadAsMac();
    expect(mac.isMac).toBe(true);
    expect(mac.formatShortcut('s')).toBe('⌘S');
    expect(mac.formatShortcut('s', true, true)).toBe('⌘⇧S');
  });

  test('the command modifier is the system key, not Ctrl', async () => {
    const mac = await loadAsMac();
    const ran: string[] = [];
    const bindings = [{ key: 's', ctrlOrCmd: true, action: () => ran.push('save') }];
    expect(mac.handleShortcut(keyDown('s', { ctrlKey: true }), bindings)).toBe(false);
    expect(mac.handleShortcut(keyDown('s', { metaKey: true }), bindings)).toBe(true);
    expect(ran).toEqual(['save']);
  });

  test('Ctrl held with the command modifier is ignored, except by an exact binding', async () => {
    const mac = await loadAsMac();
    const ran: string[] = [];
    const lenient = [{ key: 's', ctrlOrCmd: true, action: () => ran.push('save') }];
    const exact = [{ key: 's', ctrlOrCmd: true, exact: true, action: () => ran.push('recorded') }];
    expect(mac.handleShortcut(keyDown('s', { metaKey: true, ctrlKey: true }), lenient)).toBe(true);
    expect(mac.handleShortcut(keyDown('s', { metaKey: true, ctrlKey: true }), exact)).toBe(false);
    expect(mac.handleShortcut(keyDown('s', { metaKey: true }), exact)).toBe(true);
    expect(ran).toEqual(['save', 'recorded']);
  });
});
