import type { UnlistenFn } from '../framework';

/**
 * Ends a subscription whose start may still be on its way: once it is in place it is ended at
 * once, and one that failed to start needs no ending. Failures are not the user's concern.
 */
export function endSubscription(started: Promise<UnlistenFn>): void {
  started.then(
    (unlisten) => unlisten(),
    () => {},
  );
}
