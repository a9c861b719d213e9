// Wrappers of the host commands used for documents, recent files and the session.
// Each decides what a failure becomes: an Error for the caller, a default, or a console line.

import { invoke } from '../framework';
import type { FileContent, SessionFile } from './records';
import type { Tab } from '../tabs/tab';
import { errorText, failureText } from '../common/errorText';

export async function openFileDialog(): Promise<string | null> {
  try {
    return await invoke<string | null>('open_file_dialog');
  } catch (error) {
    console.error('Failed to open file dialog:', error);
    throw new Error(failureText('Failed to open file dialog', error));
  }
}

export async function saveFileDialog(defaultName: string): Promise<string | null> {
  try {
    return await invoke<string | null>('save_file_dialog', { defaultName });
  } catch (error) {
    console.error('Failed to open save dialog:', error);
    throw new Error(failureText('Failed to open save dialog', error));
  }
}

export async function readFileContent(path: string): Promise<FileContent> {
  try {
    return await invoke<FileContent>('read_file_content', { path });
  } catch (error) {
    console.error('Failed to read file:', error);
    // The host's reason says what went wrong ("File too large ...", "Failed to read file: ...").
    throw new Error(errorText(error));
  }
}

export async function writeFileContent(path: string, content: string): Promise<void> {
  try {
    await invoke('write_file_content', { path, content });
  } catch (error) {
    console.error('Failed to write file:', error);
    throw new Error(failureText('Failed to write file', error));
  }
}

export async function addRecentFile(path: string): Promise<void> {
  try {
    await invoke('add_recent_file', { path });
  } catch (error) {
    console.error('Failed to add recent file:', error);
  }
}

export async function getRecentFiles(): Promise<string[]> {
  try {
    return await invoke<string[]>('get_recent_files');
  } catch (error) {
    console.error('Failed to get recent files:', error);
    return [];
  }
}

/** Only a macOS build has a native menu to rebuild; elsewhere nothing is called. */
export async function rebuildNativeMenu(): Promise<void> {
  if (!navigator.platform.toUpperCase().includes('MAC')) return;
  try {
    await invoke('rebuild_native_menu');
  } catch (error) {
    console.warn('Failed to rebuild native menu:', error);
  }
}

/**
 * Stores every tab that has a path, in tab order, and the active tab's path: null when
 * the active tab is untitled or none is active, left out when the id names no tab.
 */
export async function saveSession(tabs: readonly Tab[], activeTabId: string | null): Promise<void> {
  const session = tabs
    .filter((tab): tab is Tab & { path: string } => tab.path !== null)
    .map((tab) => ({
      path: tab.path,
      cursor_line: tab.cursorLine,
      cursor_column: tab.cursorColumn,
      scroll_top: tab.scrollTop,
      scroll_left: tab.scrollLeft,
    }));
  const args: Record<string, unknown> = { session };
  if (activeTabId === null) args.activeTabPath = null;
  else {
    const active = tabs.find((tab) => tab.id === activeTabId);
    if (active) args.activeTabPath = active.path;
  }
  try {
    await invoke('save_session', args);
  } catch (error) {
    console.error('Failed to save session:', error);
  }
}

export async function getLastSession(): Promise<SessionFile[]> {
  try {
    return await invoke<SessionFile[]>('get_last_session');
  } catch (error) {
    console.error('Failed to get last session:', error);
    return [];
  }
}
