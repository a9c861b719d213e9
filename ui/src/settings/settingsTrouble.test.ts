import { act, renderHook } from '@testing-library/react';
import { toastManager } from '../common/toastManager';
import { installFakeHost } from '../framework/testing';
import { DEFAULT_SETTINGS } from '../records/settings';
import { noteRecentFile } from './recentFiles';
import { forgetToldSettingsTrouble } from './settingsTrouble';
import { useSettings } from './useSettings';

const messages = () => toastManager.toasts.map((toast) => toast.message);
const unwritable = 'Failed to write settings: Permission denied (os error 13)';

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  forgetToldSettingsTrouble();
});
afterEach(() => {
  for (const toast of toastManager.toasts) toastManager.removeToast(toast.id);
  vi.restoreAllMocks();
});

async function loaded() {
  const { result } = renderHook(() => useSettings());
  await act(async () => void (await result.current.loadSettings()));
  return result;
}

test.each([
  ['a typo', 'Failed to parse settings: expected value at line 3 column 17', true],
  ['bytes that are not UTF-8', 'Failed to read settings: stream did not contain valid UTF-8', true],
  ['a file it may not read', 'Failed to read settings: Permission denied (os error 13)', false],
])('a settings file with %s is told of at start, with the reason and the defaults in use', async (_what, error, kept) => {
  installFakeHost({
    read_settings: () => {
      throw error;
    },
  });
  const result = await loaded();
  expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
  expect(toastManager.toasts).toHaveLength(1);
  const [toast] = toastManager.toasts;
  expect(toast).toMatchObject({ type: 'error', duration: 0 });
  expect(toast.message).toContain(error);
  expect(toast.message).toContain('The default settings are in use.');
  expect(toast.message.includes('settings.json.bak')).toBe(kept);
});

test('a readable file tells nothing', async () => {
  installFakeHost({ read_settings: () => DEFAULT_SETTINGS });
  await loaded();
  expect(messages()).toEqual([]);
});

test('settings that cannot be written are told of once, however many changes follow', async () => {
  const host = installFakeHost({
    read_settings: () => DEFAULT_SETTINGS,
    write_settings: () => {
      throw unwritable;
    },
    add_recent_file: () => {
      throw unwritable;
    },
  });
  const result = await loaded();
  await act(() => result.current.updateSettings({ fontSize: 15 }));
  await act(() => result.current.updateSettings({ fontSize: 16 }));
  await act(() => noteRecentFile('/x/a.txt'));
  expect(host.calls.filter((call) => call.cmd === 'write_settings')).toHaveLength(2);
  expect(messages()).toEqual([`Failed to save settings: ${unwritable}`]);
  expect(result.current.settings.fontSize).toBe(DEFAULT_SETTINGS.fontSize);
});

test('recent files refused because the file cannot be read add nothing to the start notice', async () => {
  installFakeHost({
    add_recent_file: () => {
      throw 'Failed to parse settings: expected value at line 1 column 1';
    },
  });
  await act(() => noteRecentFile('/x/a.txt'));
  expect(messages()).toEqual([]);
});

test('a folder that cannot be made is told of as a write failure', async () => {
  installFakeHost({
    add_recent_file: () => {
      throw 'Failed to create config directory: Read-only file system (os error 30)';
    },
  });
  await act(() => noteRecentFile('/x/a.txt'));
  expect(messages()).toEqual(['Failed to add recent file: Failed to create config directory: Read-only file system (os error 30)']);
});
