import { installFakeHost } from '../framework/testing';
import { noteRecentFile, rebuildRecentMenu, recentFiles } from './recentFiles';

const HOST_ERROR = 'Access is denied. (os error 5)';
const refuse = () => {
  throw HOST_ERROR;
};

beforeEach(() => void vi.spyOn(navigator, 'platform', 'get').mockReturnValue('MacIntel'));
afterEach(() => vi.restoreAllMocks());

test('the list is the host answer, or empty with a console line when the host refuses', async () => {
  installFakeHost({ get_recent_files: () => ['/x/a.txt'] });
  await expect(recentFiles()).resolves.toEqual(['/x/a.txt']);
  installFakeHost({ get_recent_files: refuse });
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  await expect(recentFiles()).resolves.toEqual([]);
  expect(error).toHaveBeenCalledWith('Failed to get recent files:', HOST_ERROR);
});

test('a file noted as recent still reaches the menu when the list refuses it', async () => {
  const fake = installFakeHost({ add_recent_file: refuse, rebuild_native_menu: () => null });
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  await noteRecentFile('/x/a.txt');
  expect(fake.calls.map((call) => call.cmd)).toEqual(['add_recent_file', 'rebuild_native_menu']);
  expect(error).toHaveBeenCalledWith('Failed to add recent file:', HOST_ERROR);
});

test('a menu that cannot be rebuilt is only a warning', async () => {
  installFakeHost({ rebuild_native_menu: refuse });
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  await expect(rebuildRecentMenu()).resolves.toBeUndefined();
  expect(warn).toHaveBeenCalledWith('Failed to rebuild native menu:', HOST_ERROR);
});
