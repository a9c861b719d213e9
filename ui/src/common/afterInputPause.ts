import { afterPaint } from './afterPaint';

type Subscribe = (listener: () => void) => () => void;

/** How long input must rest before the work that only describes it (status bar, counts) is done. */
export const INPUT_PAUSE_MS = 150;
/** Input that never rests (a held key) still sees that work this often. */
export const INPUT_PAUSE_MAX_WAIT_MS = 1000;

/**
 * The same subscription, heard once input has paused: a burst of notices, such as the repeats of
 * a held key, is heard once, INPUT_PAUSE_MS after its last notice, and at least every
 * INPUT_PAUSE_MAX_WAIT_MS while it lasts, always after the frame showing the input has painted.
 * Each key press then paints only what it changed, not the bar at the window's foot as well.
 * Unsubscribing also drops a notice still waiting.
 */
export function afterInputPauseOf(subscribe: Subscribe): Subscribe {
  return (listener) => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let cancelPaint: (() => void) | null = null;
    let burstStart: number | null = null;
    const hear = () => {
      timer = undefined;
      burstStart = null;
      cancelPaint ??= afterPaint(() => {
        cancelPaint = null;
        listener();
      });
    };
    const stop = subscribe(() => {
      const now = performance.now();
      burstStart ??= now;
      clearTimeout(timer);
      timer = setTimeout(hear, Math.max(0, Math.min(INPUT_PAUSE_MS, burstStart + INPUT_PAUSE_MAX_WAIT_MS - now)));
    });
    return () => {
      stop();
      clearTimeout(timer);
      cancelPaint?.();
    };
  };
}
