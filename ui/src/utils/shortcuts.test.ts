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
    ['Ctrl+Alt+N runs New: untested modifiers are ignored', keyDown('n', { ctrlKey: true, altKey: true }), 'new'],
    ['Ctrl+Shift+N runs New', keyDown('N', { ctrlKey: true, shiftKey: true }), 'new'],
    ['a binding without the command test needs no modifier', keyDown('Escape'), 'plainEscape'],
    ['the command test does not forbid Ctrl when absent', keyDown('Escape', { ctrlKey: true }), 'plainEscape'],
    ['an Alt binding matches with Alt down', keyDown('z', { altKey: true }), 'altOnly'],
  ])('%s', (_name, event, expected) => {
    const { ran, bindings } = recordingBindings();
    expect(handleShortcut(event, bindings)).toBe(true);
    expect(ran).toEqual([expected]);
    expect(event.defaultPrevented).toBe(true);
  });

  test.each([
    ['S without Ctrl', keyDown('s')],
    ['Cmd+S (the system key is not the command modifier here)', keyDown('s', { metaKey: true })],
    ['an Alt binding with Alt up', keyDown('z')],
    ['a key no binding names', keyDown('q', { ctrlKey: true })],
  ])('%s is left alone', (_name, event) => {
    const { ran, bindings } = recordingBindings();
    expect(handleShortcut(event, bindings)).toBe(false);
    expect(ran).toEqual([]);
    expect(event.defaultPrevented).toBe(false);
  });

  test('only the first matching binding runs', () => {
    const ran: number[] = [];
    const bindings = [1, 2].map((n) => ({ key: 'g', ctrlOrCmd: true, action: () => ran.push(n) }));
    handleShortcut(keyDown('g', { ctrlKey: true }), bindings);
    expect(ran).toEqual([1]);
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
});
