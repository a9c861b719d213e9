// The page's document state in one place: tabs, split view, settings and file
// operations, the start-up restore, and the session saved when the page unloads.

import { useCallback, useEffect, useRef } from 'react';
import { afterPaint } from '../common/afterPaint';
import { AUTO_DETECT_MIN_LENGTH, detectLanguageFromContent } from '../editor/languages';
import { currentTabLineEnding, currentTabText, replaceTabText } from '../editor/tabModels';
import { useSplitView } from '../editor/useSplitView';
import { host } from '../host/client';
import type { Tab } from '../records/tab';
import { reportSettingsWriteFailure } from '../settings/settingsTrouble';
import { useSettings } from '../settings/useSettings';
import { fileWatcher } from '../tabs/fileWatcher';
import { sessionToStore } from '../tabs/session';
import { useKeptTexts } from '../tabs/unsavedHandover';
import { detectLineEnding, useFileOperations } from '../tabs/useFileOperations';
import { type TabChange, useTabs } from '../tabs/useTabs';

export const SESSION_RESTORE_DELAY = 100;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function useEditorState() {
  const tabsApi = useTabs();
  const split = useSplitView();
  const { settings, isLoading, loadSettings, updateSettings } = useSettings();
  const { currentTabs, currentActiveTabId, findTabByPath, setActiveTabId, createNewTab, batched } = tabsApi;
  const { clearExternalModification, updateTab: updateRecord, updateTabQuietly } = tabsApi;

  /** Changes a record; a new whole text also goes into the tab's editor model at once. */
  const updateTab = useCallback(
    (tabId: string, change: TabChange) => {
      let text: string | undefined;
      updateRecord(tabId, (tab) => {
        const fields = typeof change === 'function' ? change(tab) : change;
        text = fields.content;
        return fields;
      });
      // Also when the record already had this text: the editor may hold edits made since.
      if (text !== undefined) replaceTabText(tabId, text);
    },
    [updateRecord],
  );
  const files = useFileOperations({ ...tabsApi, updateTab });
  const { openFile } = files;
  const keptTexts = useKeptTexts({ tabs: tabsApi.tabs, currentTabs, findTabByPath, openFile, createNewTab, updateTab });
  const { restore: restoreKeptTexts } = keptTexts;

  const started = useRef(false);
  // A restore still running when the shell goes away must not open files or start
  // watches for it: a remounted shell restores the session itself.
  const mounted = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void (async () => {
      const loaded = await loadSettings();
      const last = await host.getLastSession();
      if (!last.ok) console.error('Failed to get last session:', last.error);
      const session = last.ok ? last.value : [];
      // Each file becomes the active tab as it is added, but only the outcome is painted: an
      // editor built for every tab on the way would be thrown away at the next.
      await batched(async () => {
        for (const entry of session) {
          if (!mounted.current) return;
          try {
            await openFile(
              entry.path,
              entry.cursor_line ?? 1,
              entry.cursor_column ?? 1,
              entry.scroll_top ?? 0,
              entry.scroll_left ?? 0,
            );
          } catch (error) {
            console.error('Failed to restore file:', entry.path, error);
          }
        }
      });
      // What a page whose process ended had not saved: back, unsaved, over what was restored.
      if (!mounted.current) return;
      await restoreKeptTexts();
      if (session.length > 0) {
        await wait(SESSION_RESTORE_DELAY);
        if (!mounted.current) return;
        const wanted = loaded.activeTabPath;
        const tab = wanted ? findTabByPath(wanted) : currentTabs()[0];
        if (tab) setActiveTabId(tab.id);
      } else if (currentTabs().length === 0) {
        createNewTab();
      }
    })();
  }, [loadSettings, openFile, findTabByPath, currentTabs, setActiveTabId, createNewTab, batched, restoreKeptTexts]);

  useEffect(() => {
    mounted.current = true;
    // Not awaited: nothing may hold up the unload.
    const saveOnUnload = () => {
      const { session, activeTabPath } = sessionToStore(currentTabs(), currentActiveTabId());
      void host.saveSession(session, activeTabPath).then((saved) => {
        if (!saved.ok) {
          console.error('Failed to save session:', saved.error);
          reportSettingsWriteFailure('Failed to save session', saved.error);
        }
      });
    };
    window.addEventListener('beforeunload', saveOnUnload);
    return () => {
      mounted.current = false;
      window.removeEventListener('beforeunload', saveOnUnload);
      fileWatcher.unwatchAll();
    };
  }, [currentTabs, currentActiveTabId]);

  /** Every change marks the tab dirty; untitled plain text gets its language guessed. */
  const updateTabContent = useCallback(
    (tabId: string, content: string) =>
      updateTab(tabId, (tab) => ({
        content,
        isDirty: true,
        eol: detectLineEnding(content),
        language: guessedLanguage(tab, content),
      })),
    [updateTab],
  );

  // Guesses waiting for the paint of the edit that asked for them, by tab.
  const pendingGuesses = useRef(new Map<string, () => void>());
  useEffect(() => {
    const pending = pendingGuesses.current;
    return () => {
      for (const cancel of pending.values()) cancel();
      pending.clear();
    };
  }, []);

  // Edits and caret moves reported by the editors: they come with every key press, so they
  // render nothing by themselves; those that follow them (the status bar, autosave) listen here.
  const activityListeners = useRef(new Set<() => void>());
  const subscribeActivity = useCallback((listener: () => void) => {
    const listeners = activityListeners.current;
    listeners.add(listener);
    return () => void listeners.delete(listener);
  }, []);
  const { editsMade } = keptTexts;
  useEffect(() => subscribeActivity(editsMade), [subscribeActivity, editsMade]);
  const reportActivity = useCallback(() => {
    for (const listener of [...activityListeners.current]) listener();
  }, []);

  /** The caret the tab's editor reports, kept in the record without rendering the shell. */
  const noteCaretMove = useCallback(
    (tabId: string, cursorLine: number, cursorColumn: number) => {
      updateTabQuietly(tabId, { cursorLine, cursorColumn });
      reportActivity();
    },
    [updateTabQuietly, reportActivity],
  );

  /**
   * An edit made in the tab's editor. Costs nothing that grows with the document: the dirty
   * flag and the line-ending label come from the editor's model, and only the first edit after a
   * save changes the record at all. The language guess of untitled text reads the whole text,
   * so it waits until the edit has painted, once for a burst of edits.
   */
  const noteTabEdit = useCallback(
    (tabId: string) => {
      updateRecord(tabId, (tab) => ({ isDirty: true, eol: currentTabLineEnding(tab) }));
      reportActivity();
      const tab = currentTabs().find((candidate) => candidate.id === tabId);
      if (!tab || !mayGuessLanguage(tab) || pendingGuesses.current.has(tabId)) return;
      const cancel = afterPaint(() => {
        pendingGuesses.current.delete(tabId);
        updateRecord(tabId, (current) => ({ language: guessedLanguage(current, currentTabText(current)) }));
      });
      pendingGuesses.current.set(tabId, cancel);
    },
    [updateRecord, currentTabs, reportActivity],
  );

  /** Accepts the file's present state as the program's own, leaving the text alone. */
  const ignoreExternalChange = useCallback(
    async (tabId: string): Promise<void> => {
      const path = currentTabs().find((tab) => tab.id === tabId)?.path;
      if (path) {
        const modified = await fileWatcher.getFileModTime(path);
        if (modified !== null) fileWatcher.updateModTime(path, modified);
      }
      clearExternalModification(tabId);
    },
    [currentTabs, clearExternalModification],
  );

  const { closeTab: removeTab } = tabsApi;
  const { forgetTab } = split;
  const closeTab = useCallback(
    (tabId: string) => {
      removeTab(tabId);
      forgetTab(tabId);
    },
    [removeTab, forgetTab],
  );

  return {
    tabs: tabsApi.tabs,
    activeTab: tabsApi.activeTab,
    activeTabId: tabsApi.activeTabId,
    setActiveTabId,
    createNewTab,
    closeTab,
    currentTabs,
    updateCursorPosition: tabsApi.updateCursorPosition,
    toggleReadOnly: tabsApi.toggleReadOnly,
    changeLanguage: tabsApi.changeLanguage,
    reorderTabs: tabsApi.reorderTabs,
    updateTabContent,
    noteTabEdit,
    noteCaretMove,
    subscribeActivity,
    ...files,
    ignoreExternalChange,
    settings,
    isLoading,
    updateSettings,
    splitViewEnabled: split.splitViewEnabled,
    rightPaneTabId: split.rightPaneTabId,
    toggleSplitView: split.toggleSplitView,
    openInRightPane: split.openInRightPane,
    closeRightPane: split.closeRightPane,
    swapPanes: split.swapPanes,
    disableSplitView: split.disableSplitView,
  };
}

export type EditorState = ReturnType<typeof useEditorState>;

function mayGuessLanguage(tab: Pick<Tab, 'path' | 'language'>): boolean {
  return tab.path === null && tab.language === 'plaintext';
}

/** The tab's language after a change to the text: guessed only for untitled plain text. */
function guessedLanguage(tab: Pick<Tab, 'path' | 'language'>, text: string): string {
  if (!mayGuessLanguage(tab) || text.trim().length <= AUTO_DETECT_MIN_LENGTH) return tab.language;
  return detectLanguageFromContent(text) ?? tab.language;
}
