import { useEffect, useState } from 'react';

/**
 * The value, taken up only once the frame that shows its change has been painted. Work that
 * depends on it (counting the words of a large text) then never delays the paint of a key
 * press; while changes keep coming, only the last one is taken up.
 */
export function useValueAfterPaint<T>(value: T): T {
  const [painted, setPainted] = useState(value);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => (timer = setTimeout(() => setPainted(value), 0)));
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [value]);
  return painted;
}
