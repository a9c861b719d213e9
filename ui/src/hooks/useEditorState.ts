// The page's document state in one place: tabs, split view, settings and file
// operations, the start-up restore, and the session saved when the page unloads.

import { useCallback, useEffect, useRef } from 'react';
import { AUTO_DETECT_MIN_LENGTH, detectLanguageFromContent } from '../languages';
import { fileWatcher } from '../services/fileWatcher';
import { getLastSession, saveSession } from '../services/host';
import { detectLineEnding, useFileOperations } from './useFileOperations';
import { useSettings } from './useSettings';
import { useSplitView } from './useSplitView';
import { useTabs } from './useTabs';

export const SESSION_RESTORE_DELAY = 100;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function useEditorState() {
  const tabsApi = useTabs();
  const split = useSplitView();
  const { settings, isLoading, loadSettings, updateSettings } = useSettings();
  const { currentTabs, currentActiveTabId, findTabByPath, setActiveTabId, createNewTab, updateTab } = tabsApi;
  const { clearExternalModification } = tabsApi;
  const files = useFileOperations(tabsApi);
  const { openFile } = files;

  const started = useRef(false);
  // A restore still running when the shell goes away must not open files or start
  // watches for it: a remounted shell restores the session itself.
  const mounted = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void (async () => {
      const loaded = await loadSettings();
      const session = await getLastSession();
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
  }, [loadSettings, openFile, findTabByPath, currentTabs, setActiveTabId, createNewTab]);

  useEffect(() => {
    mounted.current = true;
    // Not awaited: nothing may hold up the unload.
    const saveOnUnload = () => void saveSession(currentTabs(), currentActiveTabId());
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
      updateTab(tabId, (tab) => {
        let language = tab.language;
        if (tab.path === null && language === 'plaintext' && content.trim().length > AUTO_DETECT_MIN_LENGTH)
          language = detectLanguageFromContent(content) ?? language;
        return { content, isDirty: true, eol: detectLineEnding(content), language };
      }),
    [updateTab],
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
