import { ToastManager } from './toastManager';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

test.each([
  ['an error object', new Error('disk full'), 'Failed to save file: disk full'],
  ['a plain string from the host', 'Failed to write file: denied', 'Failed to save file: Failed to write file: denied'],
  ['no error', undefined, 'Failed to save file'],
  ['null', null, 'Failed to save file'],
  ['an empty text', '', 'Failed to save file'],
])('showError with %s', (_what, error, text) => {
  const store = new ToastManager();
  store.showError('Failed to save file', error);
  expect(store.toasts).toEqual([expect.objectContaining({ type: 'error', message: text, duration: 5000 })]);
});

test('notifications posted in the same millisecond get different ids', () => {
  const store = new ToastManager();
  store.showInfo('one');
  store.showInfo('two');
  const [first, second] = store.toasts;
  expect(first.id).toMatch(/^toast-1-\d+$/);
  expect(second.id).toMatch(/^toast-2-\d+$/);
});

test('each kind leaves after its own time, the shortest first', () => {
  const store = new ToastManager();
  store.showError('error');
  store.showWarning('warning');
  store.showSuccess('success');
  const messages = () => store.toasts.map((t) => t.message);
  vi.advanceTimersByTime(2999);
  expect(messages()).toEqual(['error', 'warning', 'success']);
  vi.advanceTimersByTime(1);
  expect(messages()).toEqual(['error', 'warning']);
  vi.advanceTimersByTime(1000);
  expect(messages()).toEqual(['error']);
  vi.advanceTimersByTime(1000);
  expect(messages()).toEqual([]);
});

test('a duration of 0 keeps the notification until it is closed', () => {
  const store = new ToastManager();
  store.showInfo('sticky', 0);
  vi.advanceTimersByTime(60_000);
  expect(store.toasts).toHaveLength(1);
});

test('a notification closed by hand stays closed when its timer fires', () => {
  const store = new ToastManager();
  store.showSuccess('saved');
  store.showInfo('later', 10_000);
  store.removeToast(store.toasts[0].id);
  vi.advanceTimersByTime(3000);
  expect(store.toasts.map((t) => t.message)).toEqual(['later']);
});

test('listeners hear the list at once and after every change, as copies', () => {
  const store = new ToastManager();
  const heard: string[][] = [];
  const unsubscribe = store.subscribe((toasts) => {
    heard.push(toasts.map((t) => t.message));
    toasts.length = 0;
  });
  store.showInfo('a');
  unsubscribe();
  store.showInfo('b');
  expect(heard).toEqual([[], ['a']]);
  expect(store.toasts).toHaveLength(2);
});
