// Trouble with the settings file, told to the user: a file that cannot be read at start, and the
// first write of settings, recent files or session that fails. Writes come with every change, so
// a folder that refuses them is told of once, not at every change.

import { toastManager } from '../common/toastManager';

/** The host's own reasons for a record it read but could not take, kept aside at the next write. */
const DAMAGED_FILE = [/^Failed to parse settings: /, /^Failed to read settings: stream did not contain valid UTF-8$/];
const WRITE_FAILED = [/^Failed to write settings: /, /^Failed to create config directory: /];

let writeTroubleTold = false;

/** Stays until closed: the user's settings are not in use, and the next change replaces the file. */
export function reportUnreadableSettings(error: string): void {
  const damaged = DAMAGED_FILE.some((pattern) => pattern.test(error));
  const kept = damaged ? ' The damaged file is kept as settings.json.bak when a setting is next changed.' : '';
  toastManager.showError(`Failed to load settings: ${error}. The default settings are in use.${kept}`, undefined, 0);
}

/** Says so the first time the settings file cannot be written; other failures stay in the console. */
export function reportSettingsWriteFailure(action: string, error: string): void {
  if (writeTroubleTold || !WRITE_FAILED.some((pattern) => pattern.test(error))) return;
  writeTroubleTold = true;
  toastManager.showError(action, error);
}

/** For tests: a page loaded anew has told nothing yet. */
export function forgetToldSettingsTrouble(): void {
  writeTroubleTold = false;
}
