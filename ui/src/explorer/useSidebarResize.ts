import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { clampSidebarWidth } from './useFileExplorer';

/**
 * Dragging the sidebar's edge: every move reports the pointer's distance from the
 * window's left edge (where the sidebar starts) as the new width, and the release
 * reports the last width once. The document listeners exist only during a drag.
 * Gives the handler for a press on the edge.
 */
export function useSidebarResize(
  onWidthChange: (width: number) => void,
  onResizeEnd?: (width: number) => void,
): (event: ReactMouseEvent) => void {
  const [resizing, setResizing] = useState(false);
  // The listeners read the latest callbacks without being re-added on every render.
  const handlers = useRef({ onWidthChange, onResizeEnd });
  useEffect(() => {
    handlers.current = { onWidthChange, onResizeEnd };
  });

  useEffect(() => {
    if (!resizing) return;
    let lastWidth: number | null = null;
    const move = (event: MouseEvent) => {
      lastWidth = clampSidebarWidth(event.clientX);
      handlers.current.onWidthChange(lastWidth);
    };
    const release = () => {
      setResizing(false);
      if (lastWidth !== null) handlers.current.onResizeEnd?.(lastWidth);
    };
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', release);
    return () => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', release);
    };
  }, [resizing]);

  return (event) => {
    event.preventDefault();
    setResizing(true);
  };
}
