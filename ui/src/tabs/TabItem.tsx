import { useEffect, useRef, useState, type DragEvent, type KeyboardEvent, type MouseEvent } from 'react';
import type { Tab } from '../records/tab';

export interface TabItemProps {
  tab: Tab;
  isActive: boolean;
  isDragging: boolean;
  index: number;
  onClick: () => void;
  onClose: () => void;
  onDragStart: (event: DragEvent, index: number) => void;
  onDragEnter: (event: DragEvent, index: number) => void;
  onDragOver: (event: DragEvent, index: number) => void;
  onDragLeave: (event: DragEvent) => void;
  onDragEnd: (event: DragEvent) => void;
  onDrop: (event: DragEvent, index: number) => void;
  onRename: (tabId: string, newName: string) => void;
}

export function TabItem({
  tab,
  isActive,
  isDragging,
  index,
  onClick,
  onClose,
  onDragStart,
  onDragEnter,
  onDragOver,
  onDragLeave,
  onDragEnd,
  onDrop,
  onRename,
}: TabItemProps) {
  const [isRenaming, setIsRenaming] = useState(false);
  const [editedName, setEditedName] = useState(tab.title);
  // Enter unmounts the input, which may also blur it; the ref lets only the first end count.
  const renaming = useRef(false);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!isRenaming) setEditedName(tab.title);
  }, [tab.title, isRenaming]);

  useEffect(() => {
    if (!isRenaming) return;
    input.current?.focus();
    input.current?.select();
  }, [isRenaming]);

  function startRename() {
    setEditedName(tab.title);
    renaming.current = true;
    setIsRenaming(true);
  }

  function endRename(commit: boolean) {
    if (!renaming.current) return;
    renaming.current = false;
    setIsRenaming(false);
    if (commit) onRename(tab.id, editedName);
  }

  function handleKeyDown(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key === 'Enter') endRename(true);
    else if (event.key === 'Escape') endRename(false);
  }

  function handleClose(event: MouseEvent) {
    event.stopPropagation();
    onClose();
  }

  const stop = (event: MouseEvent) => event.stopPropagation();
  const classes = ['tab', isActive && 'active', isDragging && 'dragging'].filter(Boolean).join(' ');

  return (
    <div
      className={classes}
      // The input's text must be selectable with the mouse, which a draggable parent prevents.
      draggable={!isRenaming}
      onClick={onClick}
      onDoubleClick={startRename}
      onDragStart={(event) => onDragStart(event, index)}
      onDragEnter={(event) => onDragEnter(event, index)}
      onDragOver={(event) => onDragOver(event, index)}
      onDragLeave={onDragLeave}
      onDragEnd={onDragEnd}
      onDrop={(event) => onDrop(event, index)}
    >
      <span className="tab-name">
        {tab.isDirty && <span className="dirty-indicator">●</span>}
        {isRenaming ? (
          <input
            ref={input}
            className="tab-rename-input"
            value={editedName}
            onChange={(event) => setEditedName(event.target.value)}
            onKeyDown={handleKeyDown}
            onBlur={() => endRename(true)}
            onClick={stop}
            onDoubleClick={stop}
          />
        ) : (
          tab.title
        )}
      </span>
      <button className="tab-close" title="Close Tab" onClick={handleClose} onDoubleClick={stop}>
        ×
      </button>
    </div>
  );
}
