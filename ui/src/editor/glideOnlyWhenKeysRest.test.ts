import type { CodeEditor } from './MonacoEditor';
import { glideOnlyWhenKeysRest, KEY_BURST_GAP_MS } from './glideOnlyWhenKeysRest';

/** An editor that keeps its options and lets the test press keys. */
function fakeEditor(smoothScrolling = true) {
  let options = { smoothScrolling };
  let keyListener: (() => void) | null = null;
  const editor = {
    getRawOptions: () => options,
    updateOptions: vi.fn((changed: Partial<typeof options>) => (options = { ...options, ...changed })),
    onKeyDown: (listener: () => void) => {
      keyListener = listener;
      return { dispose: () => (keyListener = null) };
    },
  };
  const press = (gapMs: number) => {
    vi.advanceTimersByTime(gapMs);
    keyListener?.();
  };
  return { editor, press, glides: () => options.smoothScrolling, asEditor: editor as unknown as CodeEditor };
}

describe('glideOnlyWhenKeysRest', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('jumps from the second key of a burst until the keys rest, then glides again', () => {
    const { press, glides, asEditor } = fakeEditor();
    glideOnlyWhenKeysRest(asEditor);
    press(1000);
    expect(glides()).toBe(true);
    for (let i = 0; i < 30; i++) {
      press(33);
      expect(glides()).toBe(false);
    }
    vi.advanceTimersByTime(KEY_BURST_GAP_MS);
    expect(glides()).toBe(true);
  });

  it('leaves keys typed at a resting pace, and an editor set not to glide, alone', () => {
    for (const [smooth, gap] of [
      [true, KEY_BURST_GAP_MS + 50],
      [false, 33],
    ] as const) {
      const { editor, press, asEditor } = fakeEditor(smooth);
      glideOnlyWhenKeysRest(asEditor);
      for (let i = 0; i < 10; i++) press(gap);
      vi.advanceTimersByTime(1000);
      expect(editor.updateOptions).not.toHaveBeenCalled();
    }
  });

  it('once stopped, hears no keys and leaves no timer behind', () => {
    const { editor, press, asEditor } = fakeEditor();
    const stop = glideOnlyWhenKeysRest(asEditor);
    press(0);
    press(10);
    expect(editor.updateOptions).toHaveBeenCalledTimes(1);
    stop();
    vi.advanceTimersByTime(1000);
    press(10);
    press(10);
    expect(editor.updateOptions).toHaveBeenCalledTimes(1);
  });
});
