// Saves the active tab by itself: after a pause in "afterDelay" mode, or when the
// window loses the focus in "onFocusChange" mode. Any other mode saves nothing.

import { useEffect, useRef } from 'react';

export interface AutosaveOptions {
  mode: string;
  delay: number;
  isDirty: boolean;
  onSave: () => unknown;
  /**
   * The active tab is marked as changed on disk: saving it would overwrite the other
   * program's version without a question, so it waits for the user's choice.
   */
  externallyModified?: boolean;
  /**
   * Edits and caret moves that do not render the shell: each one restarts the wait, as a new
   * render does. Returns the unsubscribe.
   */
  subscribeActivity?: (listener: () => void) => () => void;
}

export function useAutosave({
  mode,
  delay,
  isDirty,
  onSave,
  externallyModified = false,
  subscribeActivity,
}: AutosaveOptions) {
  const isSaving = useRef(false);
  const lastSaveTime = useRef<number | null>(null);
  lastSaveTime.current ??= Date.now();
  const latest = useRef({ isDirty, onSave, externallyModified });
  latest.current = { isDirty, onSave, externallyModified };

  const runSave = useRef(async () => {
    const { isDirty: dirty, onSave: save, externallyModified: changedOnDisk } = latest.current;
    if (isSaving.current || !dirty || changedOnDisk) return;
    isSaving.current = true;
    try {
      await save();
      lastSaveTime.current = Date.now();
    } catch (error) {
      console.error('Autosave failed:', error);
    } finally {
      isSaving.current = false;
    }
  }).current;

  // The shell hands a new save action at each render, so every render restarts the wait.
  useEffect(() => {
    if (mode !== 'afterDelay' || !isDirty || externallyModified) return;
    let timer = setTimeout(() => void runSave(), delay);
    const stopListening = subscribeActivity?.(() => {
      clearTimeout(timer);
      timer = setTimeout(() => void runSave(), delay);
    });
    return () => {
      clearTimeout(timer);
      stopListening?.();
    };
  }, [mode, delay, isDirty, onSave, externallyModified, runSave, subscribeActivity]);

  useEffect(() => {
    if (mode !== 'onFocusChange') return;
    const saveOnBlur = () => void runSave();
    window.addEventListener('blur', saveOnBlur);
    return () => window.removeEventListener('blur', saveOnBlur);
  }, [mode, runSave]);

  return { isSaving: isSaving.current, lastSaveTime: lastSaveTime.current };
}
