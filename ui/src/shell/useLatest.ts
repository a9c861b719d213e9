import { useLayoutEffect, useRef } from 'react';

/**
 * A ref that always holds the value of the latest render. Window listeners and host event
 * subscriptions read it, so they are set up once and still act on the current state.
 */
export function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
