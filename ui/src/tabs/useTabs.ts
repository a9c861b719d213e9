// The ordered list of open documents and the id of the active one. Memory only.

import { useCallback, useMemo } from 'react';
import { useCurrentState } from '../common/useCurrentState';
import type { Tab } from '../records/tab';

interface TabsState {
  tabs: Tab[];
  activeTabId: string | null;
}

/** A change given as fields, or as a function of the tab's current record. */
export type TabChange = Partial<Tab> | ((tab: Tab) => Partial<Tab>);

export function newTabId(): string {
  return `tab-${Date.now()}-${Math.random()}`;
}

const UNTITLED_NUMBER = /Untitled-(\d+)/;

/** Gaps are never filled: one more than the highest number among pathless tabs. */
function nextUntitledNumber(tabs: readonly Tab[]): number {
  let highest = 0;
  for (const tab of tabs) {
    if (tab.path !== null) continue;
    const match = UNTITLED_NUMBER.exec(tab.title);
    highest = Math.max(highest, match ? Number.parseInt(match[1], 10) : 0);
  }
  return highest + 1;
}

export function untitledTab(id: string, title: string): Tab {
  return {
    id,
    path: null,
    title,
    content: '',
    cursorLine: 1,
    cursorColumn: 1,
    isDirty: false,
    language: 'plaintext',
    isReadOnly: false,
    encoding: 'UTF-8',
    eol: 'LF',
    scrollTop: 0,
    scrollLeft: 0,
    isUntitled: true,
    externallyModified: false,
  };
}

/** The active tab after closing the one at `closedIndex`: the one that moved into its place, or the new last. */
function nextActiveAfterClose(remaining: readonly Tab[], closedIndex: number): string | null {
  if (remaining.length === 0) return null;
  return remaining[Math.min(closedIndex, remaining.length - 1)].id;
}

function moveTab<T>(list: readonly T[], from: number, to: number): T[] {
  const next = [...list];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}

function changeTab(id: string, change: TabChange) {
  return (s: TabsState): TabsState => {
    const index = s.tabs.findIndex((tab) => tab.id === id);
    if (index < 0) return s;
    const old = s.tabs[index];
    const fields = typeof change === 'function' ? change(old) : change;
    const keys = Object.keys(fields) as (keyof Tab)[];
    if (keys.every((key) => Object.is(old[key], fields[key]))) return s;
    const tabs = [...s.tabs];
    tabs[index] = { ...old, ...fields };
    return { ...s, tabs };
  };
}

export function useTabs() {
  const [state, read, update, updateQuietly, batched] = useCurrentState<TabsState>({ tabs: [], activeTabId: null });

  const setActiveTabId = useCallback(
    (activeTabId: string | null) => update((s) => (s.activeTabId === activeTabId ? s : { ...s, activeTabId })),
    [update],
  );

  const addTab = useCallback(
    (tab: Tab) => update((s) => ({ tabs: [...s.tabs, tab], activeTabId: tab.id })),
    [update],
  );

  const createNewTab = useCallback((): string => {
    const id = newTabId();
    update((s) => ({
      tabs: [...s.tabs, untitledTab(id, `Untitled-${nextUntitledNumber(s.tabs)}`)],
      activeTabId: id,
    }));
    return id;
  }, [update]);

  const closeTab = useCallback(
    (id: string) =>
      update((s) => {
        const index = s.tabs.findIndex((tab) => tab.id === id);
        if (index < 0) return s;
        const tabs = s.tabs.filter((tab) => tab.id !== id);
        const activeTabId = s.activeTabId === id ? nextActiveAfterClose(tabs, index) : s.activeTabId;
        return { tabs, activeTabId };
      }),
    [update],
  );

  /** Copies the fields over the record; a change that alters no field keeps the record. */
  const updateTab = useCallback((id: string, change: TabChange) => update(changeTab(id, change)), [update]);
  /**
   * The same, without rendering: for the caret the editor reports at every key press. Those that
   * show it read `currentTabs`; the next render of the tab list takes the change up.
   */
  const updateTabQuietly = useCallback(
    (id: string, change: TabChange) => updateQuietly(changeTab(id, change)),
    [updateQuietly],
  );

  const updateTabContent = useCallback(
    (id: string, content: string) => updateTab(id, { content, isDirty: true }),
    [updateTab],
  );
  const updateCursorPosition = useCallback(
    (id: string, cursorLine: number, cursorColumn: number) => updateTab(id, { cursorLine, cursorColumn }),
    [updateTab],
  );
  const toggleReadOnly = useCallback(
    (id: string) => updateTab(id, (tab) => ({ isReadOnly: !tab.isReadOnly })),
    [updateTab],
  );
  const changeLanguage = useCallback(
    (id: string, language: string) => updateTab(id, { language }),
    [updateTab],
  );
  const markExternallyModified = useCallback(
    (id: string) => updateTab(id, { externallyModified: true }),
    [updateTab],
  );
  const clearExternalModification = useCallback(
    (id: string) => updateTab(id, { externallyModified: false }),
    [updateTab],
  );

  const reorderTabs = useCallback(
    (from: number, to: number) =>
      update((s) => {
        const count = s.tabs.length;
        if (from === to || from < 0 || from >= count || to < 0 || to >= count) return s;
        return { ...s, tabs: moveTab(s.tabs, from, to) };
      }),
    [update],
  );

  /** Exact string match: letter case and separators count. */
  const findTabByPath = useCallback(
    (path: string): Tab | undefined => read().tabs.find((tab) => tab.path === path),
    [read],
  );

  /** The list as it is now, which may be ahead of the last render. */
  const currentTabs = useCallback(() => read().tabs, [read]);
  const currentActiveTabId = useCallback(() => read().activeTabId, [read]);

  const { tabs, activeTabId } = state;
  const activeTab = useMemo(() => tabs.find((tab) => tab.id === activeTabId) ?? null, [tabs, activeTabId]);

  return {
    tabs,
    activeTabId,
    activeTab,
    setActiveTabId,
    createNewTab,
    addTab,
    closeTab,
    updateTabContent,
    updateCursorPosition,
    updateTab,
    updateTabQuietly,
    toggleReadOnly,
    changeLanguage,
    markExternallyModified,
    clearExternalModification,
    reorderTabs,
    findTabByPath,
    currentTabs,
    currentActiveTabId,
    /** Runs a series of tab changes (the start-up restore) and renders its outcome once. */
    batched,
  };
}

export type TabsApi = ReturnType<typeof useTabs>;
