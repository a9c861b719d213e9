import { useRef, useState, type DragEvent } from 'react';
import type { Tab } from '../records/tab';
import { TabItem } from './TabItem';

export interface TabBarProps {
  tabs: Tab[];
  activeTabId: string | null;
  onTabClick: (tabId: string) => void;
  onTabClose: (tabId: string) => void;
  onNewTab: () => void;
  onReorder: (fromIndex: number, toIndex: number) => void;
  onRename: (tabId: string, newName: string) => void;
}

const TAB_INDEX_TYPE = 'application/x-tab-index';

function swallow(event: DragEvent) {
  event.preventDefault();
  event.stopPropagation();
}

export function TabBar({ tabs, activeTabId, onTabClick, onTabClose, onNewTab, onReorder, onRename }: TabBarProps) {
  const [dragIndex, setDragIndex] = useState<number | null>(null);
  // Drag events can follow each other before a render; the ref always holds the latest index.
  const dragged = useRef<number | null>(null);

  function moveDragTo(index: number | null) {
    dragged.current = index;
    setDragIndex(index);
  }

  function handleDragStart(event: DragEvent, index: number) {
    moveDragTo(index);
    if (event.dataTransfer) {
      event.dataTransfer.effectAllowed = 'move';
      event.dataTransfer.setData(TAB_INDEX_TYPE, String(index));
      event.dataTransfer.setData('text/plain', String(index));
    }
  }

  function handleDragEnter(event: DragEvent, index: number) {
    swallow(event);
    const from = dragged.current;
    if (from === null || from === index) return;
    onReorder(from, index);
    moveDragTo(index);
  }

  function handleDragOver(event: DragEvent) {
    swallow(event);
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'move';
  }

  function handleDragFinished(event: DragEvent) {
    swallow(event);
    moveDragTo(null);
  }

  return (
    <div className="tab-bar">
      {tabs.map((tab, index) => (
        <TabItem
          key={tab.id}
          tab={tab}
          index={index}
          isActive={tab.id === activeTabId}
          isDragging={index === dragIndex}
          onClick={() => onTabClick(tab.id)}
          onClose={() => onTabClose(tab.id)}
          onDragStart={handleDragStart}
          onDragEnter={handleDragEnter}
          onDragOver={handleDragOver}
          onDragLeave={swallow}
          onDragEnd={handleDragFinished}
          onDrop={handleDragFinished}
          onRename={onRename}
        />
      ))}
      <button className="tab-new" title="New File (Cmd+N)" onClick={onNewTab}>
        +
      </button>
    </div>
  );
}
