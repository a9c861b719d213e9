// Closing never drops unsaved text without the user's word: a tab, or the window with all its
// tabs, is closed only once the user has chosen to save the text or to let it go.

import { useCallback, useEffect, useRef, useState } from 'react';
import { toastManager } from '../common/toastManager';
import type { SaveChangesAnswer, SaveChangesQuestion } from '../dialogs/SaveChangesDialog';
import { currentTabText } from '../editor/tabModels';
import { onCloseRequested } from '../framework';
import type { Tab } from '../records/tab';
import type { SaveOutcome } from '../tabs/useFileOperations';

/** Whether closing the tab would lose text: unsaved, except an untitled tab left empty. */
export function hasUnsavedText(tab: Tab): boolean {
  return tab.isDirty && !(tab.path === null && currentTabText(tab) === '');
}

export interface CloseQuestionsInput {
  /** The tab list as it is now. */
  currentTabs: () => readonly Tab[];
  /** The tab's normal save; true once its text is on disk. */
  saveFile: (tabId: string) => Promise<boolean>;
  /** The same save without a notification of its own; says why it failed. */
  saveFileQuietly: (tabId: string) => Promise<SaveOutcome>;
  /** Closes the tab without a question. */
  closeTab: (tabId: string) => void;
}

export function useCloseQuestions({ currentTabs, saveFile, saveFileQuietly, closeTab }: CloseQuestionsInput) {
  const [question, setQuestion] = useState<SaveChangesQuestion | null>(null);
  const waiting = useRef<((answer: SaveChangesAnswer) => void) | null>(null);

  /** Shows one question at a time; a new one counts as Cancel for the one it replaces. */
  const ask = useCallback(
    (next: SaveChangesQuestion) =>
      new Promise<SaveChangesAnswer>((resolve) => {
        waiting.current?.('cancel');
        waiting.current = resolve;
        setQuestion(next);
      }),
    [],
  );

  const answer = useCallback((reply: SaveChangesAnswer) => {
    const resolve = waiting.current;
    waiting.current = null;
    setQuestion(null);
    resolve?.(reply);
  }, []);

  const requestCloseTab = useCallback(
    async (tabId: string): Promise<void> => {
      const tab = currentTabs().find((candidate) => candidate.id === tabId);
      if (!tab) return;
      if (!hasUnsavedText(tab)) return closeTab(tabId);
      // The question on screen is answered first.
      if (waiting.current) return;
      const reply = await ask({ names: [tab.title], forWindow: false });
      if (reply === 'cancel') return;
      if (reply === 'save' && !(await saveFile(tabId))) return;
      closeTab(tabId);
    },
    [currentTabs, closeTab, saveFile, ask],
  );

  /** Answers at once when nothing would be lost; otherwise once the user has chosen. */
  const askBeforeWindowCloses = useCallback((): boolean | Promise<boolean> => {
    const unsaved = currentTabs().filter(hasUnsavedText);
    if (unsaved.length === 0) return true;
    return ask({ names: unsaved.map((tab) => tab.title), forWindow: true }).then(async (reply) => {
      if (reply !== 'save') return reply === 'discard';
      // Every document is tried: one that cannot be saved keeps the window, but not the next one
      // from being saved. The failures are named together, each with its reason.
      let allSaved = true;
      const failures: string[] = [];
      for (const tab of unsaved) {
        const outcome = await saveFileQuietly(tab.id);
        if (outcome.saved) continue;
        allSaved = false;
        if (outcome.failure !== null) failures.push(`${tab.title}: ${outcome.failure}`);
      }
      if (failures.length > 0) toastManager.showError(`Failed to save ${failures.join('; ')}`);
      return allSaved;
    });
  }, [currentTabs, saveFileQuietly, ask]);

  useEffect(() => onCloseRequested(askBeforeWindowCloses), [askBeforeWindowCloses]);

  return { question, answer, requestCloseTab };
}
