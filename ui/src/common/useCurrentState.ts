import { useCallback, useRef, useState } from 'react';

/**
 * State whose changes are applied to its current value the moment they are made, not to
 * the value of the last render, so that changes issued one after another (across awaits,
 * from closures of an older render) all take effect and can read each other's results.
 *
 * A quiet change is applied the same way but renders nothing by itself: those that read the
 * current value see it at once, and the next render takes it up with whatever caused it. It is
 * for values that change with every key press and are shown by a few readers that follow them
 * on their own.
 */
export function useCurrentState<T>(initial: T | (() => T)) {
  const [state, setState] = useState(initial);
  const current = useRef(state);
  // While held, changes are applied at once but rendered together when the hold ends.
  const holds = useRef(0);
  const read = useCallback(() => current.current, []);
  const update = useCallback((change: (value: T) => T) => {
    const next = change(current.current);
    if (Object.is(next, current.current)) return;
    current.current = next;
    if (holds.current === 0) setState(next);
  }, []);
  const updateQuietly = useCallback((change: (value: T) => T) => {
    current.current = change(current.current);
  }, []);
  /**
   * Runs `work`, rendering the changes it makes once, when it has finished: a run of changes
   * whose steps nobody needs to see costs one render, not one for each.
   */
  const batched = useCallback(async <R>(work: () => Promise<R>): Promise<R> => {
    holds.current += 1;
    try {
      return await work();
    } finally {
      holds.current -= 1;
      if (holds.current === 0) setState(current.current);
    }
  }, []);
  // A render shows the current value, quiet changes included; the state only makes it render.
  return [current.current, read, update, updateQuietly, batched] as const;
}
