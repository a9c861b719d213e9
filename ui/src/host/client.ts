// Every command the host offers the page, each with its arguments and its answer. All answer in one
// shape, the value or the host's reason as plain text, and none rejects: what a failure means to
// the user is for the caller to say.

import { errorText } from '../common/errorText';
import { invoke } from '../framework';
import type { FileContent, FileEntry, FileMetadata, PathMetadata, SessionFile } from '../records/host';
import type { EditorSettings } from '../records/settings';

export type HostResult<T> = { ok: true; value: T } | { ok: false; error: string };

async function call<T>(cmd: string, args: Record<string, unknown> = {}): Promise<HostResult<T>> {
  try {
    return { ok: true, value: await invoke<T>(cmd, args) };
  } catch (error) {
    return { ok: false, error: errorText(error) };
  }
}

/** One document of the session the page stores; the host adds nothing but the untitled flag. */
export type StoredSessionFile = Omit<SessionFile, 'is_untitled'>;

export const host = {
  readFileContent: (path: string) => call<FileContent>('read_file_content', { path }),
  writeFileContent: (path: string, content: string) => call<void>('write_file_content', { path, content }),
  /** Replaces a file already at `newPath`. */
  renameFile: (oldPath: string, newPath: string) => call<void>('rename_file', { oldPath, newPath }),
  getFileMetadata: (path: string) => call<FileMetadata>('get_file_metadata', { path }),
  /** The times of the paths that could be read; the others are left out. */
  getFilesMetadata: (paths: readonly string[]) => call<PathMetadata[]>('get_files_metadata', { paths }),
  readDirectory: (path: string, recursive = false) => call<FileEntry[]>('read_directory', { path, recursive }),

  /** The record as stored: a field the file lacks stays absent. */
  readSettings: () => call<EditorSettings>('read_settings'),
  writeSettings: (settings: EditorSettings) => call<void>('write_settings', { settings }),
  getRecentFiles: () => call<string[]>('get_recent_files'),
  addRecentFile: (path: string) => call<void>('add_recent_file', { path }),
  saveSession: (session: readonly StoredSessionFile[], activeTabPath?: string | null) =>
    call<void>('save_session', activeTabPath === undefined ? { session } : { session, activeTabPath }),
  getLastSession: () => call<SessionFile[]>('get_last_session'),

  /** The chosen path, or null when the user cancelled. */
  openFileDialog: () => call<string | null>('open_file_dialog'),
  saveFileDialog: (defaultName: string) => call<string | null>('save_file_dialog', { defaultName }),
  openFolderDialog: () => call<string | null>('open_folder_dialog'),

  /** Only a macOS build has a native menu to rebuild; elsewhere nothing is called. */
  rebuildNativeMenu: async (): Promise<HostResult<void>> =>
    navigator.platform.toUpperCase().includes('MAC') ? call<void>('rebuild_native_menu') : { ok: true, value: undefined },
};
