/**
 * Runs the work once the frame being prepared has been painted, so that it never delays the
 * paint of a key press. Returns a function that cancels it.
 */
export function afterPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => (timer = setTimeout(run, 0)));
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

type Subscribe = (listener: () => void) => () => void;

/**
 * The same subscription, heard once for a burst of notices, after the frame that shows them has
 * painted. Unsubscribing also drops a notice still waiting for its paint.
 */
export function afterPaintOf(subscribe: Subscribe): Subscribe {
  return (listener) => {
    let cancel: (() => void) | null = null;
    const stop = subscribe(() => {
      cancel ??= afterPaint(() => {
        cancel = null;
        listener();
      });
    });
    return () => {
      stop();
      cancel?.();
    };
  };
}
