// The page's settings record: read once at start-up, written back whole on every change.

import { useCallback, useRef, useState } from 'react';
import { host } from '../host/client';
import { DEFAULT_SETTINGS, type EditorSettings } from '../records/settings';
import { reportSettingsWriteFailure, reportUnreadableSettings } from './settingsTrouble';

export { DEFAULT_SETTINGS } from '../records/settings';

export function useSettings() {
  const [settings, setSettings] = useState<EditorSettings>(DEFAULT_SETTINGS);
  const [isLoading, setIsLoading] = useState(true);
  // The record the host last confirmed, and whether the start-up read has finished:
  // a write before then would replace the user's file with the defaults.
  const confirmed = useRef<EditorSettings>(DEFAULT_SETTINGS);
  const loaded = useRef(false);

  const loadSettings = useCallback(async (): Promise<EditorSettings> => {
    // As stored: nothing is filled in, so a choice the user never made stays unmade.
    const read = await host.readSettings();
    if (!read.ok) {
      console.error('Failed to load settings:', read.error);
      reportUnreadableSettings(read.error);
    }
    const record = read.ok ? read.value : DEFAULT_SETTINGS;
    confirmed.current = record;
    loaded.current = true;
    setSettings(record);
    setIsLoading(false);
    return record;
  }, []);

  /** The record becomes current only once the host has written it. Never fails. */
  const saveSettings = useCallback(async (record: EditorSettings): Promise<void> => {
    if (!loaded.current) return;
    const written = await host.writeSettings(record);
    if (!written.ok) {
      console.error('Failed to save settings:', written.error);
      return reportSettingsWriteFailure('Failed to save settings', written.error);
    }
    confirmed.current = record;
    setSettings(record);
  }, []);

  const updateSettings = useCallback(
    (changes: Partial<EditorSettings>): Promise<void> => saveSettings({ ...confirmed.current, ...changes }),
    [saveSettings],
  );

  return { settings, isLoading, loadSettings, saveSettings, updateSettings };
}
