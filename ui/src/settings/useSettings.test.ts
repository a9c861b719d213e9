import { act, renderHook } from '@testing-library/react';
import { installFakeHost } from '../framework/testing';
import { DEFAULT_SETTINGS, type AppSettings } from '../records/settings';
import { useSettings } from './useSettings';

const stored: AppSettings = { ...DEFAULT_SETTINGS, theme: 'light', fontSize: 18, recentFiles: ['/x/a.txt'] };

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

test('the stored record replaces the defaults, and nothing is filled into it', async () => {
  installFakeHost({ read_settings: () => stored });
  const { result } = renderHook(() => useSettings());
  expect(result.current).toMatchObject({ settings: DEFAULT_SETTINGS, isLoading: true });
  let answered;
  await act(async () => {
    answered = await result.current.loadSettings();
  });
  expect(result.current.isLoading).toBe(false);
  expect(result.current.settings).toEqual(stored);
  expect(result.current.settings).not.toHaveProperty('enableColumnSelection');
  expect(answered).toEqual(result.current.settings);
});

test('an unreadable settings file leaves the defaults and ends loading', async () => {
  installFakeHost({
    read_settings: () => {
      throw 'Failed to parse settings: expected value at line 1 column 1';
    },
  });
  const { result } = renderHook(() => useSettings());
  await act(async () => {
    await expect(result.current.loadSettings()).resolves.toBe(DEFAULT_SETTINGS);
  });
  expect(result.current).toMatchObject({ settings: DEFAULT_SETTINGS, isLoading: false });
  expect(console.error).toHaveBeenCalledWith(
    'Failed to load settings:',
    'Failed to parse settings: expected value at line 1 column 1',
  );
});

test('a change writes the whole record and takes effect once the host confirms it', async () => {
  let confirm!: (value: unknown) => void;
  const host = installFakeHost({ read_settings: () => stored });
  const { result } = renderHook(() => useSettings());
  await act(() => result.current.loadSettings());
  host.on('write_settings', () => new Promise((resolve) => (confirm = resolve)));

  let writing!: Promise<void>;
  act(() => {
    writing = result.current.updateSettings({ wordWrap: true });
  });
  const expected = { ...stored, wordWrap: true };
  expect(host.calls.at(-1)).toEqual({ cmd: 'write_settings', args: { settings: expected } });
  expect(result.current.settings.wordWrap).toBe(false);
  await act(async () => {
    confirm(null);
    await writing;
  });
  expect(result.current.settings).toEqual(expected);
});

test('a failed write leaves the record as it was', async () => {
  installFakeHost({
    read_settings: () => stored,
    write_settings: () => {
      throw 'Failed to write settings: Read-only file system (os error 30)';
    },
  });
  const { result } = renderHook(() => useSettings());
  await act(() => result.current.loadSettings());
  const before = result.current.settings;
  await act(() => result.current.updateSettings({ fontSize: 30 }));
  expect(result.current.settings).toBe(before);
  expect(console.error).toHaveBeenCalledWith(
    'Failed to save settings:',
    'Failed to write settings: Read-only file system (os error 30)',
  );
});

test('changes made before the first read has finished write nothing', async () => {
  let answer!: (value: unknown) => void;
  const host = installFakeHost({
    read_settings: () => new Promise((resolve) => (answer = resolve)),
    write_settings: () => null,
  });
  const { result } = renderHook(() => useSettings());
  let loading!: Promise<unknown>;
  act(() => {
    loading = result.current.loadSettings();
  });
  await act(() => result.current.updateSettings({ fontSize: 15 }));
  expect(host.calls.map((c) => c.cmd)).toEqual(['read_settings']);
  await act(async () => {
    answer(stored);
    await loading;
  });
  expect(result.current.settings.fontSize).toBe(18);
  await act(() => result.current.updateSettings({ fontSize: 19 }));
  expect(host.calls.map((c) => c.cmd)).toEqual(['read_settings', 'write_settings']);
});

test('an unknown autosave mode stays in the record as it was read', async () => {
  installFakeHost({ read_settings: () => ({ ...stored, autosave: '' }) });
  const { result } = renderHook(() => useSettings());
  await act(() => result.current.loadSettings());
  expect(result.current.settings.autosave).toBe('');
});

describe('the column selection choice', () => {
  test.each([
    ['never made', {}, undefined],
    ['stored on', { enableColumnSelection: true }, true],
    ['stored off', { enableColumnSelection: false }, false],
  ])('%s reads as it is stored and goes back unchanged with the next change', async (_name, choice, expected) => {
    const host = installFakeHost({ read_settings: () => ({ ...stored, ...choice }), write_settings: () => null });
    const { result } = renderHook(() => useSettings());
    await act(() => result.current.loadSettings());
    expect(result.current.settings.enableColumnSelection).toBe(expected);

    await act(() => result.current.updateSettings({ fontSize: 20 }));
    expect(host.calls.at(-1)).toEqual({ cmd: 'write_settings', args: { settings: { ...stored, ...choice, fontSize: 20 } } });
  });

  test('once made, it is written with the record', async () => {
    const host = installFakeHost({ read_settings: () => stored, write_settings: () => null });
    const { result } = renderHook(() => useSettings());
    await act(() => result.current.loadSettings());
    await act(() => result.current.updateSettings({ enableColumnSelection: false }));
    expect(host.calls.at(-1)).toEqual({ cmd: 'write_settings', args: { settings: { ...stored, enableColumnSelection: false } } });
    expect(result.current.settings.enableColumnSelection).toBe(false);
  });
});

test('the built-in defaults make no column selection choice', () => {
  expect(DEFAULT_SETTINGS).not.toHaveProperty('enableColumnSelection');
});
