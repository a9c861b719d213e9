import type { UnlistenFn } from '../framework';

/** A subscription on its way; one the host refused ends up as null. Failures are not the user's concern. */
export type PendingSubscription = Promise<UnlistenFn | null>;

export function subscription(started: Promise<UnlistenFn>): PendingSubscription {
  return started.catch(() => null);
}

/** Ends a subscription whose start may still be on its way: once it is in place it is ended at once. */
export function endSubscription(pending: PendingSubscription): void {
  void pending.then((unlisten) => unlisten?.());
}
