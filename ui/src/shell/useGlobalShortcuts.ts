import { useEffect } from 'react';
import { handleShortcut } from '../common/shortcuts';
import type { ShellActions } from './actions';
import { globalShortcuts } from './globalShortcuts';
import { useLatest } from './useLatest';

/**
 * Listens in the bubbling phase, so the editor handles its own keys first; each press runs its
 * action once, on the current state.
 */
export function useGlobalShortcuts(actions: ShellActions, keybindings: Readonly<Record<string, string>>): void {
  const latest = useLatest({ actions, keybindings });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => void handleShortcut(event, globalShortcuts(latest.current.actions, latest.current.keybindings));
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [latest]);
}
