// Opening, saving, reloading and renaming documents on top of the tab list.

import { useCallback, useMemo, useRef } from 'react';
import { failureText } from '../common/errorText';
import { fileName, siblingPath } from '../common/paths';
import { toastManager } from '../common/toastManager';
import { languageFromPath } from '../editor/languages';
import { currentTabText } from '../editor/tabModels';
import { host } from '../host/client';
import type { FileContent } from '../records/host';
import type { LineEnding, Tab } from '../records/tab';
import { noteRecentFile } from '../settings/recentFiles';
import { fileWatcher } from './fileWatcher';
import type { TabChange } from './useTabs';
import { newTabId } from './useTabs';

export const LARGE_FILE_THRESHOLD = 1_048_576;

/** A label only: the text itself is never converted. */
export function detectLineEnding(text: string): LineEnding {
  return text.includes('\r\n') ? 'CRLF' : 'LF';
}

/**
 * Whether a file's text holds a NUL character: a file whose bytes hold a NUL byte, unless its
 * UTF-16 byte-order mark made those bytes halves of characters. Saving such a text would
 * replace the file's bytes with UTF-8 that only looks like them.
 */
export function looksBinary(text: string): boolean {
  return text.includes('\u0000');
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
  return (await host.getFileMetadata(path)).ok;
}

/** Fails with the host's reason, which says what went wrong ("File too large ...", "Failed to read file: ..."). */
async function readText(path: string): Promise<FileContent> {
  const read = await host.readFileContent(path);
  if (read.ok) return read.value;
  console.error('Failed to read file:', read.error);
  throw new Error(read.error);
}

/** Why a new name cannot be used, or null when it can. */
function invalidNameReason(name: string): string | null {
  if (name === '') return 'The name is empty';
  if (/[/\\]/.test(name)) return 'The name must not contain "/" or "\\"';
  return null;
}

/** What a finished save put on disk, or null when it wrote nothing (cancelled or failed). */
type Written = { path: string; text: string } | null;

/** How a save ended: on disk, or not, with the reason when it failed (none when its dialog was cancelled). */
export type SaveOutcome = { saved: true } | { saved: false; failure: string | null };

/** One save of a tab, running or waiting for the one before it to finish. */
interface SaveRun {
  askForPath: boolean;
  /** The caller names the failure itself; the save shows no notification of its own. */
  quiet: boolean;
  /** Why it wrote nothing, once it failed. */
  failure: string | null;
  started: boolean;
  /** While its save dialog is open, a further request joins this save instead of following it. */
  inDialog: boolean;
  written: Promise<Written>;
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
  // The saves of each tab, one at a time in the order asked for, shared by autosave and the user.
  const saveRuns = useRef(new Map<string, SaveRun[]>());

  const findTab = useCallback((id: string) => currentTabs().find((tab) => tab.id === id), [currentTabs]);

  const watchForTab = useCallback(
    (path: string, tabId: string) => fileWatcher.watch(path, () => markExternallyModified(tabId)),
    [markExternallyModified],
  );

  const openFile = useCallback(
    async (path: string, cursorLine = 1, cursorColumn = 1, scrollTop = 0, scrollLeft = 0): Promise<void> => {
      const open = findTabByPath(path);
      if (open) return setActiveTabId(open.id);
      // The time before the read: a change written after it, even before the watch starts, is newer.
      const modified = await fileWatcher.getFileModTime(path);
      const file = await readText(path);
      if (file.size > LARGE_FILE_THRESHOLD && !window.confirm(largeFileQuestion(path, file.size))) return;
      // Another open of the same path may have finished while this one was reading.
      const openedMeanwhile = findTabByPath(path);
      if (openedMeanwhile) return setActiveTabId(openedMeanwhile.id);
      const binary = looksBinary(file.content);
      const tab: Tab = {
        id: newTabId(),
        path,
        title: fileName(path) || 'Untitled',
        content: file.content,
        cursorLine,
        cursorColumn,
        isDirty: false,
        language: languageFromPath(path),
        isReadOnly: binary,
        encoding: 'UTF-8',
        eol: detectLineEnding(file.content),
        scrollTop,
        scrollLeft,
        isUntitled: false,
        externallyModified: false,
      };
      addTab(tab);
      if (binary) toastManager.showWarning(`${tab.title} looks like a binary file and was opened read-only`);
      await noteRecentFile(path);
      if (modified !== null) fileWatcher.watchFrom(path, modified, () => markExternallyModified(tab.id));
    },
    [findTabByPath, setActiveTabId, addTab, markExternallyModified],
  );

  const openFileFromDialog = useCallback(async (): Promise<void> => {
    const chosen = await host.openFileDialog();
    if (!chosen.ok) {
      console.error('Failed to open file dialog:', chosen.error);
      return toastManager.showError('Failed to open file', failureText('Failed to open file dialog', chosen.error));
    }
    try {
      if (chosen.value) await openFile(chosen.value);
    } catch (error) {
      toastManager.showError('Failed to open file', error);
    }
  }, [openFile]);

  /**
   * One save: the dialog when asked for or when the tab has no path, then the tab's text as it
   * is once the path is known. `previous` is what the save before it wrote, when this one waited
   * for it: a plain save whose text and path that one already wrote has nothing left to do.
   */
  const writeTab = useCallback(
    async (tabId: string, askForPath: boolean, run: SaveRun, previous?: Written): Promise<Written> => {
      const tab = findTab(tabId);
      if (!tab) return null;
      // A plain save leaves a read-only document's file alone, so that one the text cannot
      // hold (an image) is not rewritten by a bare Ctrl+S; Save As writes where the user says.
      if (!askForPath && tab.path !== null && tab.isReadOnly) {
        run.failure = 'the document is read-only. Turn off Read-Only to save it.';
        if (!run.quiet) toastManager.showWarning(`Not saved: ${fileName(tab.path)} is read-only. Turn off Read-Only to save it.`);
        return null;
      }
      if (!askForPath && previous && previous.path === tab.path && previous.text === currentTabText(tab)) return previous;
      const previousPath = tab.path;
      let path = previousPath;
      const failed = (action: string, reason: string): Written => {
        console.error(`${action}:`, reason);
        run.failure = failureText(action, reason);
        if (!run.quiet) toastManager.showError('Failed to save file', run.failure);
        return null;
      };
      if (askForPath || path === null) {
        run.inDialog = true;
        const chosen = await host.saveFileDialog(askForPath ? suggestedSaveAsName(tab) : suggestedSaveName(tab.title));
        run.inDialog = false;
        if (!chosen.ok) return failed('Failed to open save dialog', chosen.error);
        if (chosen.value === null) return null;
        path = chosen.value;
      }
      const content = currentTabText(findTab(tabId) ?? tab);
      // The program's own write must not come back as a change by another program: not from a
      // poll answered while it runs, nor once it is done.
      const ownWriteDone = fileWatcher.ownWrite(path);
      try {
        const written = await host.writeFileContent(path, content);
        if (!written.ok) return failed('Failed to write file', written.error);
        if (path === previousPath) {
          const modified = await fileWatcher.getFileModTime(path);
          if (modified !== null) fileWatcher.updateModTime(path, modified);
        } else {
          if (previousPath !== null) fileWatcher.unwatch(previousPath);
          watchForTab(path, tabId);
        }
      } finally {
        ownWriteDone();
      }
      const name = fileName(path);
      updateTab(tabId, (current) => ({
        path,
        title: name,
        // Text typed while the write ran is not on disk.
        isDirty: currentTabText(current) !== content,
        externallyModified: false,
        language: languageFromPath(path),
        isUntitled: false,
      }));
      await noteRecentFile(path);
      toastManager.showSuccess(askForPath ? `File saved as: ${name}` : `File saved: ${name}`);
      return { path, text: content };
    },
    [findTab, updateTab, watchForTab],
  );

  /**
   * Saves run one after another per tab, and none is swallowed: a request made while a save's
   * dialog is open joins that save (it writes the text as it is once the dialog closes); one made
   * while a save writes follows it, and writes again when the text is not what that save wrote. A
   * request that finds another already waiting joins it, unless it asks for a dialog the waiting
   * one does not show. Resolves with whether the text has reached the disk.
   */
  const save = useCallback(
    (tabId: string, askForPath: boolean, quiet: boolean): Promise<SaveOutcome> => {
      const outcome = (run: SaveRun) =>
        run.written.then((written): SaveOutcome => (written !== null ? { saved: true } : { saved: false, failure: run.failure }));
      const runs = saveRuns.current.get(tabId) ?? [];
      const last = runs.at(-1);
      const joins = last && (last.started ? last.inDialog : !askForPath || last.askForPath);
      if (last && joins) return outcome(last);
      if (!last && !findTab(tabId)) return Promise.resolve({ saved: false, failure: null });

      const run: SaveRun = { askForPath, quiet, failure: null, started: false, inDialog: false, written: Promise.resolve(null) };
      const start = (previous?: Written) => {
        run.started = true;
        return writeTab(tabId, askForPath, run, previous);
      };
      run.written = last ? last.written.then(start, () => start(null)) : start();
      runs.push(run);
      saveRuns.current.set(tabId, runs);
      const finished = () => {
        runs.splice(runs.indexOf(run), 1);
        if (runs.length === 0 && saveRuns.current.get(tabId) === runs) saveRuns.current.delete(tabId);
      };
      run.written.then(finished, finished);
      return outcome(run);
    },
    [findTab, writeTab],
  );

  const saveFile = useCallback((tabId: string) => save(tabId, false, false).then((done) => done.saved), [save]);
  const saveFileAs = useCallback((tabId: string) => save(tabId, true, false).then((done) => done.saved), [save]);
  /** A plain save that leaves naming its failure to the caller. */
  const saveFileQuietly = useCallback((tabId: string) => save(tabId, false, true), [save]);

  /** Replaces the text with the file's, unsaved edits included. Fails with what stopped it. */
  const reloadFileFromDisk = useCallback(
    async (tabId: string): Promise<void> => {
      const tab = findTab(tabId);
      if (!tab || tab.path === null) return;
      const path = tab.path;
      try {
        // The time before the read, so that a change written after it is still seen as newer.
        const metadata = await host.getFileMetadata(path);
        if (!metadata.ok) throw new Error(metadata.error);
        const { modified } = metadata.value;
        const file = await readText(path);
        // A file that became binary on disk is kept from a bare Ctrl+S as one opened so.
        const becameBinary = looksBinary(file.content) && !findTab(tabId)?.isReadOnly;
        updateTab(tabId, {
          content: file.content,
          eol: detectLineEnding(file.content),
          isDirty: false,
          externallyModified: false,
          ...(becameBinary ? { isReadOnly: true } : {}),
        });
        if (becameBinary) toastManager.showWarning(`${fileName(path)} now looks like a binary file and was made read-only`);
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
      const renamed = await host.renameFile(oldPath, newPath);
      if (!renamed.ok) return toastManager.showError('Failed to rename file', renamed.error);
      fileWatcher.unwatch(oldPath);
      watchForTab(newPath, tabId);
      updateTab(tabId, { path: newPath, title: newName, language: languageFromPath(newPath) });
      toastManager.showSuccess(`Renamed to ${newName}`);
    },
    [findTab, updateTab, watchForTab],
  );

  return useMemo(
    () => ({ openFile, openFileFromDialog, saveFile, saveFileAs, saveFileQuietly, reloadFileFromDisk, renameFile }),
    [openFile, openFileFromDialog, saveFile, saveFileAs, saveFileQuietly, reloadFileFromDisk, renameFile],
  );
}
