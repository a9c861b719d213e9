import { installFakeHost } from '../framework/testing';
import { untitledTab } from '../tabs/useTabs';
import type { Tab } from '../tabs/tab';
import {
  addRecentFile,
  getLastSession,
  getRecentFiles,
  openFileDialog,
  readFileContent,
  rebuildNativeMenu,
  saveFileDialog,
  saveSession,
  writeFileContent,
} from './client';

const HOST_ERROR = 'Access is denied. (os error 5)';
const refuse = () => {
  throw HOST_ERROR;
};

afterEach(() => vi.restoreAllMocks());

describe('wrappers that fail for their caller', () => {
  const TOO_LARGE = 'File too large (15.0 MB). Maximum supported size is 10 MB';
  const NOT_WRITTEN = 'Failed to write file: No space left on device (os error 28)';
  test.each([
    ['openFileDialog', 'open_file_dialog', () => openFileDialog(), 'Failed to open file dialog:', 'Dialog timeout', 'Failed to open file dialog: Dialog timeout'],
    ['saveFileDialog', 'save_file_dialog', () => saveFileDialog('a.txt'), 'Failed to open save dialog:', HOST_ERROR, `Failed to open save dialog: ${HOST_ERROR}`],
    ['readFileContent', 'read_file_content', () => readFileContent('/x/a.txt'), 'Failed to read file:', TOO_LARGE, TOO_LARGE],
    ['readFileContent', 'read_file_content', () => readFileContent('/x/dir'), 'Failed to read file:', 'Failed to read file: Is a directory (os error 21)', 'Failed to read file: Is a directory (os error 21)'],
    ['writeFileContent', 'write_file_content', () => writeFileContent('/x/a.txt', 't'), 'Failed to write file:', HOST_ERROR, `Failed to write file: ${HOST_ERROR}`],
    ['writeFileContent', 'write_file_content', () => writeFileContent('/x/a.txt', 't'), 'Failed to write file:', NOT_WRITTEN, NOT_WRITTEN],
  ])('%s logs the host text %#, and fails saying why without repeating a prefix', async (_name, cmd, call, consoleLine, hostError, message) => {
    installFakeHost({
      [cmd]: () => {
        throw hostError;
      },
    });
    const console = vi.spyOn(globalThis.console, 'error').mockImplementation(() => {});
    const failure = await call().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe(message);
    expect(console).toHaveBeenCalledWith(consoleLine, hostError);
  });
});

describe('wrappers that fall back', () => {
  test.each([
    ['addRecentFile', 'add_recent_file', () => addRecentFile('/x'), undefined, 'Failed to add recent file:'],
    ['getRecentFiles', 'get_recent_files', () => getRecentFiles(), [], 'Failed to get recent files:'],
    ['getLastSession', 'get_last_session', () => getLastSession(), [], 'Failed to get last session:'],
    ['saveSession', 'save_session', () => saveSession([], null), undefined, 'Failed to save session:'],
  ])('%s only logs a failure', async (_name, cmd, call, fallback, consoleLine) => {
    installFakeHost({ [cmd]: refuse });
    const console = vi.spyOn(globalThis.console, 'error').mockImplementation(() => {});
    await expect(call()).resolves.toEqual(fallback);
    expect(console).toHaveBeenCalledWith(consoleLine, HOST_ERROR);
  });
});

test('the wrappers send the argument keys of the commands', async () => {
  const host = installFakeHost({
    save_file_dialog: () => '/x/b.txt',
    read_file_content: () => ({ content: 'hi', size: 2 }),
    write_file_content: () => null,
    add_recent_file: () => null,
  });
  await expect(saveFileDialog('notes.txt')).resolves.toBe('/x/b.txt');
  await expect(readFileContent('/x/a.txt')).resolves.toEqual({ content: 'hi', size: 2 });
  await writeFileContent('/x/a.txt', 'text');
  await addRecentFile('/x/a.txt');
  expect(host.calls).toEqual([
    { cmd: 'save_file_dialog', args: { defaultName: 'notes.txt' } },
    { cmd: 'read_file_content', args: { path: '/x/a.txt' } },
    { cmd: 'write_file_content', args: { path: '/x/a.txt', content: 'text' } },
    { cmd: 'add_recent_file', args: { path: '/x/a.txt' } },
  ]);
});

test('the native menu is rebuilt only on macOS', async () => {
  const host = installFakeHost({ rebuild_native_menu: refuse });
  const platform = vi.spyOn(navigator, 'platform', 'get').mockReturnValue('Linux x86_64');
  await rebuildNativeMenu();
  expect(host.calls).toEqual([]);
  platform.mockReturnValue('MacIntel');
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  await expect(rebuildNativeMenu()).resolves.toBeUndefined();
  expect(host.calls.map((c) => c.cmd)).toEqual(['rebuild_native_menu']);
  expect(warn).toHaveBeenCalledWith('Failed to rebuild native menu:', HOST_ERROR);
});

describe('the session sent at unload', () => {
  const saved = (id: string, path: string): Tab => ({
    ...untitledTab(id, path),
    path,
    cursorLine: 4,
    cursorColumn: 2,
    scrollTop: 30,
    scrollLeft: 5,
  });
  const tabs = [saved('a', '/x/a.txt'), untitledTab('u', 'Untitled-1'), saved('b', '/x/b.txt')];

  test.each([
    ['a saved tab is active', 'b', { activeTabPath: '/x/b.txt' }],
    ['an untitled tab is active', 'u', { activeTabPath: null }],
    ['no tab is active', null, { activeTabPath: null }],
    ['the active id names no tab', 'ghost', {}],
  ])('when %s', async (_what, activeId, active) => {
    const host = installFakeHost({ save_session: () => null });
    await saveSession(tabs, activeId);
    const entry = (path: string) => ({ path, cursor_line: 4, cursor_column: 2, scroll_top: 30, scroll_left: 5 });
    expect(host.calls).toEqual([
      { cmd: 'save_session', args: { session: [entry('/x/a.txt'), entry('/x/b.txt')], ...active } },
    ]);
  });
});
