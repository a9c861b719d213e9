// The explorer's calls to the host: one-level folder listings and the folder dialog.

import { invoke } from '../framework';
import type { FileEntry } from '../host/records';
import { toastManager } from '../shell/toastManager';

/** Fails with the host's own text, for the caller to show. */
export async function readDirectory(path: string, recursive = false): Promise<FileEntry[]> {
  try {
    return await invoke<FileEntry[]>('read_directory', { path, recursive });
  } catch (error) {
    console.error('Failed to read directory:', error);
    throw error;
  }
}

/** The chosen folder, or null when the user cancelled or the dialog could not be shown. */
export async function openFolderDialog(): Promise<string | null> {
  try {
    return await invoke<string | null>('open_folder_dialog');
  } catch (error) {
    // A dialog that never appeared must not look like a cancel to the user.
    console.error('Failed to open folder dialog:', error);
    toastManager.showError('Failed to open folder dialog', error);
    return null;
  }
}
