// The page hands the host the latest text of each unsaved tab whenever edits pause, so that
// nothing typed is lost when the page's process ends: the page loaded anew gets the texts back.
// Nothing of it runs at a key press but the restart of one timer.

import { useCallback, useEffect, useMemo } from 'react';
import { currentTabText, tabTextVersion } from '../editor/tabModels';
import { forgetKeptText, keepText, keptTexts, type KeptText } from '../framework';
import type { Tab } from '../records/tab';
import { detectLineEnding } from './useFileOperations';
import type { TabChange } from './useTabs';

/** How long edits must rest before the texts go to the host. */
export const HANDOVER_PAUSE = 1000;

interface Handed {
  version: number | string;
  name: string;
  path: string | null;
  line: number;
  column: number;
}

/** What has gone to the host, by tab; the host keeps the same. */
export class UnsavedHandover {
  private readonly handed = new Map<string, Handed>();
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly currentTabs: () => readonly Tab[]) {}

  /** Hands over once edits have rested for `HANDOVER_PAUSE`. */
  schedule(): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.handOver(), HANDOVER_PAUSE);
  }

  cancel(): void {
    clearTimeout(this.timer);
  }

  /** Sends what changed since the last handover; drops the tabs saved or closed since. */
  async handOver(): Promise<void> {
    this.cancel();
    const sent: Promise<unknown>[] = [];
    const unsaved = new Set<string>();
    for (const tab of this.currentTabs()) {
      if (!tab.isDirty) continue;
      unsaved.add(tab.id);
      // Without an editor model the record holds the text; its string stands for its version.
      const version = tabTextVersion(tab.id) ?? tab.content;
      const now: Handed = { version, name: tab.title, path: tab.path, line: tab.cursorLine, column: tab.cursorColumn };
      const before = this.handed.get(tab.id);
      if (before && sameHandover(before, now)) continue;
      const kept: KeptText = { key: tab.id, name: now.name, path: now.path, line: now.line, column: now.column };
      if (before?.version !== version) kept.text = currentTabText(tab);
      this.handed.set(tab.id, now);
      // A text the host will not keep is not sent again until it changes.
      sent.push(keepText(kept).catch((error) => console.warn('Failed to keep unsaved text:', tab.title, error)));
    }
    for (const key of [...this.handed.keys()]) {
      if (unsaved.has(key)) continue;
      this.handed.delete(key);
      sent.push(forgetKeptText(key).catch((error) => console.warn('Failed to forget kept text:', error)));
    }
    await Promise.all(sent);
  }
}

function sameHandover(a: Handed, b: Handed): boolean {
  return a.version === b.version && a.name === b.name && a.path === b.path && a.line === b.line && a.column === b.column;
}

export interface KeptTextsDeps {
  tabs: readonly Tab[];
  currentTabs: () => readonly Tab[];
  findTabByPath: (path: string) => Tab | undefined;
  openFile: (path: string, cursorLine?: number, cursorColumn?: number) => Promise<void>;
  createNewTab: () => string;
  updateTab: (tabId: string, change: TabChange) => void;
}

/**
 * Hands the unsaved texts over as edits pause (`editsMade` at every edit or caret move), and
 * brings back, once at start-up, what the host kept of a page whose process ended.
 */
export function useKeptTexts({ tabs, currentTabs, findTabByPath, openFile, createNewTab, updateTab }: KeptTextsDeps) {
  const handover = useMemo(() => new UnsavedHandover(currentTabs), [currentTabs]);
  useEffect(() => () => handover.cancel(), [handover]);
  // Saving, closing, opening and the first edit after a save all change the tab list.
  useEffect(() => handover.schedule(), [tabs, handover]);
  const editsMade = useCallback(() => handover.schedule(), [handover]);

  const restore = useCallback(async (): Promise<void> => {
    const kept = await keptTexts().catch((error) => {
      console.error('Failed to get kept texts:', error);
      return [];
    });
    if (kept.length === 0) return;
    for (const entry of kept) {
      let tab = entry.path === null ? undefined : findTabByPath(entry.path);
      if (!tab && entry.path !== null) {
        try {
          await openFile(entry.path, entry.line, entry.column);
        } catch (error) {
          console.error('Failed to reopen kept text:', entry.path, error);
        }
        tab = findTabByPath(entry.path);
      }
      // A file that cannot be opened again keeps its text in a tab of its own, unsaved.
      const id = tab?.id ?? createNewTab();
      updateTab(id, {
        ...(tab ? {} : { title: entry.name }),
        content: entry.text,
        isDirty: true,
        eol: detectLineEnding(entry.text),
        cursorLine: entry.line,
        cursorColumn: entry.column,
      });
    }
    // The texts are the new page's own before the old page's copies go.
    await handover.handOver();
    await Promise.all(
      kept.map((entry) => forgetKeptText(entry.key).catch((error) => console.warn('Failed to forget kept text:', error))),
    );
  }, [findTabByPath, openFile, createNewTab, updateTab, handover]);

  return { editsMade, restore };
}
