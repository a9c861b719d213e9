import { afterInputPauseOf, INPUT_PAUSE_MAX_WAIT_MS, INPUT_PAUSE_MS } from './afterInputPause';

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'performance'] }));
afterEach(() => vi.useRealTimers());

/** A source of notices, as the editors' activity is, and a listener counting what it hears. */
function subscribed() {
  const listeners = new Set<() => void>();
  const subscribe = afterInputPauseOf((listener) => {
    listeners.add(listener);
    return () => void listeners.delete(listener);
  });
  const heard = vi.fn();
  const unsubscribe = subscribe(heard);
  const notify = () => {
    for (const listener of listeners) listener();
  };
  return { notify, heard, unsubscribe, listeners };
}

/** Keys 33 ms apart, as a held key repeats, for the given time. */
function holdKey(notify: () => void, ms: number) {
  for (let t = 0; t < ms; t += 33) {
    notify();
    vi.advanceTimersByTime(33);
  }
}

test('a burst of key presses is heard once, after input has paused and the frame has painted', () => {
  const { notify, heard } = subscribed();
  holdKey(notify, 600); // ends 33 ms after the last key
  expect(heard).not.toHaveBeenCalled();
  vi.advanceTimersByTime(INPUT_PAUSE_MS - 40);
  expect(heard).not.toHaveBeenCalled();
  vi.advanceTimersByTime(10);
  expect(heard).not.toHaveBeenCalled(); // the pause is over, the next frame not yet painted
  vi.advanceTimersByTime(40);
  expect(heard).toHaveBeenCalledTimes(1);
  vi.advanceTimersByTime(5000);
  expect(heard).toHaveBeenCalledTimes(1);
});

test('a single key press is heard once input pauses', () => {
  const { notify, heard } = subscribed();
  notify();
  vi.advanceTimersByTime(INPUT_PAUSE_MS - 10);
  expect(heard).not.toHaveBeenCalled();
  vi.advanceTimersByTime(60);
  expect(heard).toHaveBeenCalledTimes(1);
});

test('a key held for seconds is still heard about once a second while it is held', () => {
  const { notify, heard } = subscribed();
  holdKey(notify, 3 * INPUT_PAUSE_MAX_WAIT_MS + 100);
  expect(heard.mock.calls.length).toBeGreaterThanOrEqual(2);
  expect(heard.mock.calls.length).toBeLessThanOrEqual(3);
  const during = heard.mock.calls.length;
  vi.advanceTimersByTime(INPUT_PAUSE_MS + 50);
  expect(heard).toHaveBeenCalledTimes(during + 1);
});

test('unsubscribing drops a notice still waiting for the pause', () => {
  const { notify, heard, unsubscribe, listeners } = subscribed();
  notify();
  unsubscribe();
  expect(listeners.size).toBe(0);
  vi.advanceTimersByTime(INPUT_PAUSE_MAX_WAIT_MS * 2);
  expect(heard).not.toHaveBeenCalled();
});
