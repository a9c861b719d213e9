// Opening, saving, reloading and renaming documents on top of the tab list.

import { useCallback, useMemo, useRef } from 'react';
import { currentTabText } from '../editor/tabModels';
import { invoke } from '../framework';
import { languageFromPath } from '../languages';
import { fileName, siblingPath } from '../paths';
import { fileWatcher } from '../services/fileWatcher';
import {
  addRecentFile,
  openFileDialog,
  readFileContent,
  rebuildNativeMenu,
  saveFileDialog,
  writeFileContent,
} from '../services/host';
import { toastManager } from '../services/toastManager';
import type { FileMetadata, LineEnding, Tab } from '../types';
import type { TabChange } from './useTabs';
import { newTabId } from './useTabs';

export const LARGE_FILE_THRESHOLD = 1_048_576;

/** A label only: the text itself is never converted. */
export function detectLineEnding(text: string): LineEnding {
  return text.includes('\r\n') ? 'CRLF' : 'LF';
}

/** The name offered when an untitled tab is first saved. */
export function suggestedSaveName(title: string): string {
  return title.includes('.') ? title : `${title}.txt`;
}

export function suggestedSaveAsName(tab: Pick<Tab, 'path' | 'title'>): string {
  return tab.path !== null ? fileName(tab.path) : suggestedSaveName(tab.title);
}

function largeFileQuestion(path: string, size: number): string {
  return [
    '⚠️ Large File Warning',
    '',
    `File: ${fileName(path)}`,
    `Size: ${(size / LARGE_FILE_THRESHOLD).toFixed(1)} MB`,
    '',
    'Opening large files may impact performance.',
    '',
    'Do you want to continue?',
  ].join('\n');
}

async function fileExists(path: string): Promise<boolean> {
  try {
    await invoke<FileMetadata>('get_file_metadata', { path });
    return true;
  } catch {
    return false;
  }
}

/** Why a new name cannot be used, or null when it can. */
function invalidNameReason(name: string): string | null {
  if (name === '') return 'The name is empty';
  if (/[/\\]/.test(name)) return 'The name must not contain "/" or "\\"';
  return null;
}

export interface FileOperationsInput {
  /** The tab list as it is now; the restore loop and dropped files rely on seeing their own tabs. */
  currentTabs: () => readonly Tab[];
  addTab: (tab: Tab) => void;
  updateTab: (id: string, change: TabChange) => void;
  findTabByPath: (path: string) => Tab | undefined;
  setActiveTabId: (id: string | null) => void;
  markExternallyModified: (id: string) => void;
}

export function useFileOperations(input: FileOperationsInput) {
  const { currentTabs, addTab, updateTab, findTabByPath, setActiveTabId, markExternallyModified } = input;
  // One save per tab at a time, shared by autosave and the user: a second request joins the first.
  const runningSaves = useRef(new Map<string, Promise<void>>());

  const findTab = useCallback((id: string) => currentTabs().find((tab) => tab.id === id), [currentTabs]);

  const watchForTab = useCallback(
    (path: string, tabId: string) => fileWatcher.watch(path, () => markExternallyModified(tabId)),
    [markExternallyModified],
  );

  const openFile = useCallback(
    async (path: string, cursorLine = 1, cursorColumn = 1, scrollTop = 0, scrollLeft = 0): Promise<void> => {
      const open = findTabByPath(path);
      if (open) return setActiveTabId(open.id);
      const file = await readFileContent(path);
      if (file.size > LARGE_FILE_THRESHOLD && !window.confirm(largeFileQuestion(path, file.size))) return;
      // Another open of the same path may have finished while this one was reading.
      const openedMeanwhile = findTabByPath(path);
      if (openedMeanwhile) return setActiveTabId(openedMeanwhile.id);
      const tab: Tab = {
        id: newTabId(),
        path,
        title: fileName(path) || 'Untitled',
        content: file.content,
        cursorLine,
        cursorColumn,
        isDirty: false,
        language: languageFromPath(path),
        isReadOnly: false,
        encoding: 'UTF-8',
        eol: detectLineEnding(file.content),
        scrollTop,
        scrollLeft,
        isUntitled: false,
        externallyModified: false,
      };
      addTab(tab);
      await addRecentFile(path);
      await rebuildNativeMenu();
      watchForTab(path, tab.id);
    },
    [findTabByPath, setActiveTabId, addTab, watchForTab],
  );

  const openFileFromDialog = useCallback(async (): Promise<void> => {
    try {
      const path = await openFileDialog();
      if (path) await openFile(path);
    } catch (error) {
      toastManager.showError('Failed to open file', error);
    }
  }, [openFile]);

  const writeTab = useCallback(
    async (tab: Tab, askForPath: boolean): Promise<void> => {
      const content = currentTabText(tab);
      const previousPath = tab.path;
      let path = previousPath;
      try {
        if (askForPath || path === null) {
          path = await saveFileDialog(askForPath ? suggestedSaveAsName(tab) : suggestedSaveName(tab.title));
          if (path === null) return;
        }
        await writeFileContent(path, content);
      } catch (error) {
        toastManager.showError('Failed to save file', error);
        return;
      }
      // The program's own write must not come back as a change by another program.
      if (path === previousPath) {
        const modified = await fileWatcher.getFileModTime(path);
        if (modified !== null) fileWatcher.updateModTime(path, modified);
      } else {
        if (previousPath !== null) fileWatcher.unwatch(previousPath);
        watchForTab(path, tab.id);
      }
      const name = fileName(path);
      updateTab(tab.id, (current) => ({
        path,
        title: name,
        // Text typed while the dialog was open or the write ran is not on disk.
        isDirty: currentTabText(current) !== content,
        externallyModified: false,
        language: languageFromPath(path),
        isUntitled: false,
      }));
      await addRecentFile(path);
      await rebuildNativeMenu();
      toastManager.showSuccess(askForPath ? `File saved as: ${name}` : `File saved: ${name}`);
    },
    [updateTab, watchForTab],
  );

  const save = useCallback(
    (tabId: string, askForPath: boolean): Promise<void> => {
      const running = runningSaves.current.get(tabId);
      if (running) return running;
      const tab = findTab(tabId);
      if (!tab) return Promise.resolve();
      const saving = writeTab(tab, askForPath).finally(() => runningSaves.current.delete(tabId));
      runningSaves.current.set(tabId, saving);
      return saving;
    },
    [findTab, writeTab],
  );

  const saveFile = useCallback((tabId: string) => save(tabId, false), [save]);
  const saveFileAs = useCallback((tabId: string) => save(tabId, true), [save]);

  /** Replaces the text with the file's, unsaved edits included. Fails with what stopped it. */
  const reloadFileFromDisk = useCallback(
    async (tabId: string): Promise<void> => {
      const tab = findTab(tabId);
      if (!tab || tab.path === null) return;
      const path = tab.path;
      try {
        const file = await readFileContent(path);
        updateTab(tabId, {
          content: file.content,
          eol: detectLineEnding(file.content),
          isDirty: false,
          externallyModified: false,
        });
        const { modified } = await invoke<FileMetadata>('get_file_metadata', { path });
        fileWatcher.updateModTime(path, modified);
      } catch (error) {
        console.error('Failed to reload file:', error);
        toastManager.showError('Failed to reload file', error);
        throw error;
      }
    },
    [findTab, updateTab],
  );

  const renameFile = useCallback(
    async (tabId: string, newName: string): Promise<void> => {
      const tab = findTab(tabId);
      if (!tab) return;
      const oldPath = tab.path;
      if (newName === (oldPath === null ? tab.title : fileName(oldPath))) return;
      const invalid = invalidNameReason(newName);
      if (invalid) return toastManager.showError('Failed to rename file', invalid);
      if (oldPath === null) return updateTab(tabId, { title: newName });

      const newPath = siblingPath(oldPath, newName);
      // The host's rename replaces an existing file; a name already taken is refused first.
      if (await fileExists(newPath))
        return toastManager.showError('Failed to rename file', `A file named ${newName} already exists`);
      try {
        await invoke('rename_file', { oldPath, newPath });
      } catch (error) {
        return toastManager.showError('Failed to rename file', error);
      }
      fileWatcher.unwatch(oldPath);
      watchForTab(newPath, tabId);
      updateTab(tabId, { path: newPath, title: newName, language: languageFromPath(newPath) });
      toastManager.showSuccess(`Renamed to ${newName}`);
    },
    [findTab, updateTab, watchForTab],
  );

  return useMemo(
    () => ({ openFile, openFileFromDialog, saveFile, saveFileAs, reloadFileFromDisk, renameFile }),
    [openFile, openFileFromDialog, saveFile, saveFileAs, reloadFileFromDisk, renameFile],
  );
}
