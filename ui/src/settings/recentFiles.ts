// The recent-files list and the native menu that shows it. Their failures reach only the console:
// the document they are about is open or saved either way.

import { host } from '../host/client';
import { reportSettingsWriteFailure } from './settingsTrouble';

export async function recentFiles(): Promise<string[]> {
  const listed = await host.getRecentFiles();
  if (listed.ok) return listed.value;
  console.error('Failed to get recent files:', listed.error);
  return [];
}

export async function rebuildRecentMenu(): Promise<void> {
  const rebuilt = await host.rebuildNativeMenu();
  if (!rebuilt.ok) console.warn('Failed to rebuild native menu:', rebuilt.error);
}

/** Puts the path at the top of the list, then shows the list in the native menu. */
export async function noteRecentFile(path: string): Promise<void> {
  const added = await host.addRecentFile(path);
  if (!added.ok) {
    console.error('Failed to add recent file:', added.error);
    reportSettingsWriteFailure('Failed to add recent file', added.error);
  }
  await rebuildRecentMenu();
}
