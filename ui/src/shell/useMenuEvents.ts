import { useEffect } from 'react';
import { listen } from '../framework';
import type { ShellActions } from './actions';
import { MENU_EVENT_NAMES, runMenuEvent } from './menuEvents';
import { endSubscription, subscription } from './subscriptions';
import { useLatest } from './useLatest';

/** Subscribes to every `menu-` event once; each event acts on the state of the moment. */
export function useMenuEvents(actions: ShellActions, recentFiles: readonly string[]): void {
  const latest = useLatest({ actions, recentFiles });
  useEffect(() => {
    const subscriptions = MENU_EVENT_NAMES.map((name) =>
      subscription(
        listen<unknown>(name, (event) =>
          runMenuEvent(name, event.payload, latest.current.actions, latest.current.recentFiles),
        ),
      ),
    );
    return () => subscriptions.forEach(endSubscription);
  }, [latest]);
}
