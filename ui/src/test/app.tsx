// The whole page mounted over a fake disk, for tests that drive it as a user does. Each test file
// still mocks '../editor/MonacoEditor' and '../editor/monacoSetup' itself: a mock reaches only the
// file that declares it.

import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, expect, vi } from 'vitest';
import { App } from '../App';
import { toastManager } from '../common/toastManager';
import { loadEditorPanel } from '../editor/loadEditorPanel';
import type { DEFAULT_SETTINGS } from '../records/settings';
import { fileWatcher } from '../tabs/fileWatcher';
import { installFakeDisk, type FakeDiskOptions, type FakeFile } from './fakeDisk';
import { FakeEditor, resetFakeMonaco } from './fakeMonaco';

/** Lets the page's timers and pending host answers run: the page's clock moves only here and in `waitFor`. */
export const settle = () => act(() => vi.advanceTimersByTimeAsync(150));

/** The page's clock moved on by `ms`, with what falls due in that time. */
export const pause = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

/** A user whose pauses between key presses move the page's clock. */
export const user = () => userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTimeAsync(ms) });

/** Mounts the page once its settings are read; the helpers read what it asked of the host. */
export async function startApp(files: Record<string, FakeFile> = {}, options: FakeDiskOptions = {}) {
  const disk = installFakeDisk(files, options);
  const view = render(<App />);
  await waitFor(() => expect(screen.queryByText('Loading...')).toBeNull());
  await settle();
  const titles = () => disk.calls('plugin:window|set_title').map((args) => args.value);
  const settingsWritten = () => disk.calls('write_settings').map((args) => args.settings as typeof DEFAULT_SETTINGS);
  const editor = () => FakeEditor.all[FakeEditor.all.length - 1];
  return { disk, view, titles, settingsWritten, editor };
}

/** Every test starts with no editors, a quiet console, and leaves no watchers or toasts behind. */
export function resetAppBetweenTests() {
  // The editor's chunk loads once for the file, not inside the first test.
  beforeAll(async () => {
    await loadEditorPanel();
  });
  beforeEach(() => {
    vi.useFakeTimers();
    // The testing library moves fake clocks itself while it waits, once it sees one it knows.
    Object.assign(globalThis, { jest: { advanceTimersByTime: (ms: number) => vi.advanceTimersByTime(ms) } });
    resetFakeMonaco();
    for (const level of ['log', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
  });
  afterEach(() => {
    fileWatcher.unwatchAll();
    for (const toast of toastManager.toasts) toastManager.removeToast(toast.id);
    vi.restoreAllMocks();
    vi.useRealTimers();
    delete (globalThis as { jest?: unknown }).jest;
  });
}
