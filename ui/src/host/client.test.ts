import { installFakeHost } from '../framework/testing';
import { DEFAULT_SETTINGS } from '../records/settings';
import { host, type HostResult } from './client';

const HOST_ERROR = 'Access is denied. (os error 5)';

afterEach(() => vi.restoreAllMocks());

// Each command with the arguments the host's table names, called as the page calls it.
const commands: [string, () => Promise<HostResult<unknown>>, Record<string, unknown>][] = [
  ['read_file_content', () => host.readFileContent('/x/a.txt'), { path: '/x/a.txt' }],
  ['write_file_content', () => host.writeFileContent('/x/a.txt', 'text'), { path: '/x/a.txt', content: 'text' }],
  ['rename_file', () => host.renameFile('/x/a.txt', '/x/b.txt'), { oldPath: '/x/a.txt', newPath: '/x/b.txt' }],
  ['get_file_metadata', () => host.getFileMetadata('/x/a.txt'), { path: '/x/a.txt' }],
  ['get_files_metadata', () => host.getFilesMetadata(['/x/a.txt', '/x/b.txt']), { paths: ['/x/a.txt', '/x/b.txt'] }],
  ['read_directory', () => host.readDirectory('/x'), { path: '/x', recursive: false }],
  ['read_settings', () => host.readSettings(), {}],
  ['write_settings', () => host.writeSettings(DEFAULT_SETTINGS), { settings: DEFAULT_SETTINGS }],
  ['get_recent_files', () => host.getRecentFiles(), {}],
  ['add_recent_file', () => host.addRecentFile('/x/a.txt'), { path: '/x/a.txt' }],
  ['save_session', () => host.saveSession([], '/x/a.txt'), { session: [], activeTabPath: '/x/a.txt' }],
  ['get_last_session', () => host.getLastSession(), {}],
  ['open_file_dialog', () => host.openFileDialog(), {}],
  ['save_file_dialog', () => host.saveFileDialog('notes.txt'), { defaultName: 'notes.txt' }],
  ['open_folder_dialog', () => host.openFolderDialog(), {}],
  ['rebuild_native_menu', () => host.rebuildNativeMenu(), {}],
];

describe.each(commands)('%s', (cmd, call, args) => {
  beforeEach(() => void vi.spyOn(navigator, 'platform', 'get').mockReturnValue('MacIntel'));

  test('is sent with its argument keys and gives the host answer as the value', async () => {
    const answer = { answered: cmd };
    const fake = installFakeHost({ [cmd]: () => answer });
    await expect(call()).resolves.toEqual({ ok: true, value: answer });
    expect(fake.calls).toEqual([{ cmd, args }]);
  });

  test.each([
    ['a plain reason', HOST_ERROR],
    ['an exception', new Error(HOST_ERROR)],
  ])('a refusal with %s resolves with the reason as text', async (_what, failure) => {
    installFakeHost({
      [cmd]: () => {
        throw failure;
      },
    });
    await expect(call()).resolves.toEqual({ ok: false, error: HOST_ERROR });
  });
});

test('a command the host does not know comes back as its refusal, not as a rejection', async () => {
  installFakeHost({});
  await expect(host.getRecentFiles()).resolves.toEqual({ ok: false, error: 'Command get_recent_files not found' });
});

test('the native menu is rebuilt only on macOS', async () => {
  const fake = installFakeHost({ rebuild_native_menu: () => null });
  const platform = vi.spyOn(navigator, 'platform', 'get').mockReturnValue('Linux x86_64');
  await expect(host.rebuildNativeMenu()).resolves.toEqual({ ok: true, value: undefined });
  expect(fake.calls).toEqual([]);
  platform.mockReturnValue('MacIntel');
  await host.rebuildNativeMenu();
  expect(fake.calls.map((c) => c.cmd)).toEqual(['rebuild_native_menu']);
});

test.each([
  ['a path', '/x/a.txt', { activeTabPath: '/x/a.txt' }],
  ['null', null, { activeTabPath: null }],
  ['nothing', undefined, {}],
])('a session saved with %s as the active path sends it as given', async (_what, active, sent) => {
  const fake = installFakeHost({ save_session: () => null });
  const entry = { path: '/x/a.txt', cursor_line: 4, cursor_column: 2, scroll_top: 30, scroll_left: 5 };
  await host.saveSession([entry], active);
  expect(fake.calls).toEqual([{ cmd: 'save_session', args: { session: [entry], ...sent } }]);
});
