import { type RefObject, useCallback, useEffect, useLayoutEffect, useState } from 'react';
import type { RowWindow } from './treeLayout';

/** Used until a row has been laid out: the height of a row in the default font. */
const ROW_HEIGHT_GUESS = 26;
/** Rows made beyond each edge of the visible area, so that a scroll shows no gap before it paints. */
const OVERSCAN_ROWS = 12;

export interface VisibleRows {
  window: RowWindow;
  rowHeight: number;
}

/**
 * The rows of the tree in `tree` that can be seen in `scroller`, kept up to date as it scrolls
 * and changes size. The rows start right after the tree's root line.
 */
export function useRowWindow(
  scroller: RefObject<HTMLElement | null>,
  tree: RefObject<HTMLElement | null>,
): VisibleRows {
  const [visible, setVisible] = useState<VisibleRows>(() => ({
    window: { start: 0, end: visibleRowsGuess() + OVERSCAN_ROWS },
    rowHeight: ROW_HEIGHT_GUESS,
  }));

  const update = useCallback(() => {
    const element = scroller.current;
    if (!element) return;
    const measured = tree.current?.querySelector<HTMLElement>('.file-tree-node-content')?.offsetHeight ?? 0;
    const rowHeight = measured > 0 ? measured : ROW_HEIGHT_GUESS;
    // The first row, or the space standing in for the rows above the window, placed within the
    // scrolled content itself, so that its offset does not move as the content scrolls.
    const first = tree.current?.querySelector<HTMLElement>('.file-tree-root')?.nextElementSibling;
    const rowsTop = first instanceof HTMLElement ? first.offsetTop : 0;
    const viewport = element.clientHeight > 0 ? element.clientHeight : globalThis.innerHeight;
    const top = element.scrollTop - rowsTop;
    const start = Math.max(0, Math.floor(top / rowHeight) - OVERSCAN_ROWS);
    const end = Math.max(start, Math.ceil((top + viewport) / rowHeight) + OVERSCAN_ROWS);
    setVisible((old) =>
      old.window.start === start && old.window.end === end && old.rowHeight === rowHeight
        ? old
        : { window: { start, end }, rowHeight },
    );
  }, [scroller, tree]);

  // After every render: a row laid out for the first time gives the true height.
  useLayoutEffect(update);

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    element.addEventListener('scroll', update, { passive: true });
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    resizes?.observe(element);
    return () => {
      element.removeEventListener('scroll', update);
      resizes?.disconnect();
    };
  }, [scroller, update]);

  return visible;
}

function visibleRowsGuess(): number {
  return Math.ceil((globalThis.innerHeight || 800) / ROW_HEIGHT_GUESS);
}
