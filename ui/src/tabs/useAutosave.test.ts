import { act, renderHook } from '@testing-library/react';
import { useAutosave, type AutosaveOptions } from './useAutosave';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function renderAutosave(options: Partial<AutosaveOptions>) {
  const onSave = vi.fn(async () => {});
  const initial: AutosaveOptions = { mode: 'afterDelay', delay: 2000, isDirty: true, onSave, ...options };
  const hook = renderHook((props: AutosaveOptions) => useAutosave(props), { initialProps: initial });
  return { onSave, ...hook, initial };
}

describe('after a delay', () => {
  test('a dirty tab is saved once the pause has lasted the delay', async () => {
    const { onSave } = renderAutosave({});
    await act(() => vi.advanceTimersByTimeAsync(1999));
    expect(onSave).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(onSave).toHaveBeenCalledTimes(1);
  });

  test('every render with a new save action restarts the wait', async () => {
    const { onSave, rerender, initial } = renderAutosave({});
    await act(() => vi.advanceTimersByTimeAsync(1500));
    rerender({ ...initial, onSave: () => onSave() });
    await act(() => vi.advanceTimersByTimeAsync(1500));
    expect(onSave).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(onSave).toHaveBeenCalledTimes(1);
  });

  test('each edit or caret move that renders nothing restarts the wait too', async () => {
    const listeners = new Set<() => void>();
    const subscribeActivity = (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    };
    const { onSave, unmount } = renderAutosave({ subscribeActivity });
    for (let key = 0; key < 3; key++) {
      await act(() => vi.advanceTimersByTimeAsync(1500));
      for (const listener of listeners) listener();
    }
    expect(onSave).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(onSave).toHaveBeenCalledTimes(1);
    unmount();
    expect(listeners.size).toBe(0);
  });

  test.each([
    ['a clean tab', { isDirty: false }],
    ['the mode "off"', { mode: 'off' }],
    ['an unknown mode', { mode: '' }],
    ['a tab changed on disk by another program', { externallyModified: true }],
  ])('%s is not saved', async (_what, options) => {
    const { onSave } = renderAutosave(options);
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    window.dispatchEvent(new Event('blur'));
    expect(onSave).not.toHaveBeenCalled();
  });

  test('unmounting cancels the wait', async () => {
    const { onSave, unmount } = renderAutosave({});
    unmount();
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(onSave).not.toHaveBeenCalled();
  });
});

describe('on focus change', () => {
  test('losing the focus saves a dirty tab', async () => {
    const { onSave, result, rerender, initial } = renderAutosave({ mode: 'onFocusChange' });
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(onSave).not.toHaveBeenCalled();
    const before = result.current.lastSaveTime;
    await act(async () => {
      vi.setSystemTime(before + 60_000);
      window.dispatchEvent(new Event('blur'));
    });
    expect(onSave).toHaveBeenCalledTimes(1);
    rerender(initial);
    expect(result.current).toEqual({ isSaving: false, lastSaveTime: before + 60_000 });
  });

  test('a clean tab is not written', async () => {
    const { onSave } = renderAutosave({ mode: 'onFocusChange', isDirty: false });
    window.dispatchEvent(new Event('blur'));
    expect(onSave).not.toHaveBeenCalled();
  });

  test('a second blur while its save runs starts no second save; a failure is logged and the next blur tries again', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail!: (reason: unknown) => void;
    const onSave = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    renderAutosave({ mode: 'onFocusChange', onSave });
    window.dispatchEvent(new Event('blur'));
    window.dispatchEvent(new Event('blur'));
    expect(onSave).toHaveBeenCalledTimes(1);
    await act(async () => fail('no disk'));
    expect(error).toHaveBeenCalledWith('Autosave failed:', 'no disk');
    window.dispatchEvent(new Event('blur'));
    expect(onSave).toHaveBeenCalledTimes(2);
  });
});
