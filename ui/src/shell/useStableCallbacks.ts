import { useState } from 'react';
import { useLatest } from './useLatest';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Callbacks = Record<string, (...args: any[]) => any>;

/**
 * The same callbacks, as functions that keep their identity from render to render and always
 * call the latest render's. Regions given only these repaint when their own data changes, not
 * on every key press in the editor. The set of names must not change between renders.
 */
export function useStableCallbacks<T extends Callbacks>(callbacks: T): T {
  const latest = useLatest(callbacks);
  const [stable] = useState(() => {
    const forwarding: Callbacks = {};
    for (const name of Object.keys(callbacks)) forwarding[name] = (...args) => latest.current[name](...args);
    return forwarding as T;
  });
  return stable;
}
