import { act } from '@testing-library/react';
import { fileWatcher } from '../tabs/fileWatcher';

/** The page's own clock: time passes when a test says so, however busy the machine. */
export const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

/** For tests of the shell's hooks: a fake clock, a quiet console, and no watchers left behind. */
export function fakeClockBetweenTests() {
  beforeEach(() => {
    vi.useFakeTimers();
    for (const level of ['log', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
  });
  afterEach(() => {
    fileWatcher.unwatchAll();
    vi.restoreAllMocks();
    vi.useRealTimers();
  });
}
