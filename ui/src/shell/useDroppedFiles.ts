import { useEffect } from 'react';
import { onDragDropEvent } from '../framework';
import { endSubscription, subscription } from './subscriptions';
import { useLatest } from './useLatest';

/**
 * Files dragged onto the window from the system: the overlay shows while they hover, and the
 * dropped ones open one after another. Drags inside the page never navigate.
 */
export function useDroppedFiles(
  setDragActive: (active: boolean) => void,
  openFile: (path: string) => Promise<void>,
): void {
  const latest = useLatest({ setDragActive, openFile });
  useEffect(() => {
    const drags = subscription(onDragDropEvent(async (event) => {
      if (event.type === 'enter') latest.current.setDragActive(true);
      else if (event.type === 'leave') latest.current.setDragActive(false);
      else if (event.type === 'drop') {
        latest.current.setDragActive(false);
        for (const path of event.paths) await latest.current.openFile(path);
      }
    }));
    const cancel = (event: DragEvent) => event.preventDefault();
    window.addEventListener('dragover', cancel);
    window.addEventListener('drop', cancel);
    return () => {
      endSubscription(drags);
      window.removeEventListener('dragover', cancel);
      window.removeEventListener('drop', cancel);
    };
  }, [latest]);
}
