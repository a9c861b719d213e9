import { useCallback, useRef, useState } from 'react';

/**
 * State whose changes are applied to its current value the moment they are made, not to
 * the value of the last render, so that changes issued one after another (across awaits,
 * from closures of an older render) all take effect and can read each other's results.
 */
export function useCurrentState<T>(initial: T | (() => T)) {
  const [state, setState] = useState(initial);
  const current = useRef(state);
  const read = useCallback(() => current.current, []);
  const update = useCallback((change: (value: T) => T) => {
    const next = change(current.current);
    if (Object.is(next, current.current)) return;
    current.current = next;
    setState(next);
  }, []);
  return [state, read, update] as const;
}
