import { memo, type RefObject, useCallback, useMemo, useRef, useState } from 'react';
import { fileName } from '../common/paths';
import type { FileNode } from './fileTree';
import { TreeLevel, type TreeRows } from './FileTreeNode';
import { isOpen, layoutTree } from './treeLayout';
import { useFolderTree } from './useFolderTree';
import { useRowWindow } from './useRowWindow';
import { useSidebarResize } from './useSidebarResize';

export interface FileExplorerProps {
  folderPath: string | null;
  /** The explorer's own Open Folder buttons: the shell asks for a folder and shows it. */
  onOpenFolder: () => void;
  onFileSelect: (path: string) => void;
  onClose: () => void;
  /** Hidden: renders nothing but keeps its tree. */
  collapsed: boolean;
  width: number;
  /** Every width while the edge is dragged. */
  onWidthChange: (width: number) => void;
  /** The final width, once, when the drag ends; the place to remember it. */
  onResizeEnd?: (width: number) => void;
}

/** Repaints only when its own props change: the shell renders on every key press. */
export const FileExplorer = memo(function FileExplorer({
  folderPath,
  onOpenFolder,
  onFileSelect,
  onClose,
  collapsed,
  width,
  onWidthChange,
  onResizeEnd,
}: FileExplorerProps) {
  const { tree, loading, error, retry, expandDirectory } = useFolderTree(folderPath);

  const startResizing = useSidebarResize(onWidthChange, onResizeEnd);
  const content = useRef<HTMLDivElement>(null);

  if (collapsed) return null;

  return (
    <div className="file-explorer" style={{ width: `${width}px` }}>
      <div className="file-explorer-header">
        <span className="file-explorer-title">EXPLORER</span>
        <div className="file-explorer-actions">
          <button className="file-explorer-action-btn" title="Open Folder" onClick={onOpenFolder}>
            📂
          </button>
          <button className="file-explorer-action-btn" title="Close Explorer" onClick={onClose}>
            ✕
          </button>
        </div>
      </div>
      <div className="file-explorer-content" ref={content}>
        {folderPath === null && (
          <div className="file-explorer-empty">
            <p>No folder opened</p>
            <button className="file-explorer-open-btn" onClick={onOpenFolder}>
              Open Folder
            </button>
          </div>
        )}
        {loading && <div className="file-explorer-loading">Loading...</div>}
        {error !== null && (
          <div className="file-explorer-error">
            <p>Error: {error}</p>
            <button onClick={retry}>Retry</button>
          </div>
        )}
        {folderPath !== null && !loading && error === null && (
          <FileTree
            folderPath={folderPath}
            tree={tree}
            scroller={content}
            onFileSelect={onFileSelect}
            onExpand={expandDirectory}
          />
        )}
      </div>
      <div className="file-explorer-resize-handle" onMouseDown={startResizing} />
    </div>
  );
});

interface FileTreeProps {
  folderPath: string;
  tree: FileNode[];
  /** The element the tree scrolls in. */
  scroller: RefObject<HTMLElement | null>;
  onFileSelect: (path: string) => void;
  onExpand: (node: FileNode) => void;
}

/**
 * The folder's tree, of which only the rows that can be seen are made. The rows' own expanded
 * flags live here rather than in the rows, so that a row scrolled out of sight and back keeps
 * its flag; like a row's own state they go when the tree is unmounted (hidden, reloaded).
 */
function FileTree({ folderPath, tree, scroller, onFileSelect, onExpand }: FileTreeProps) {
  const element = useRef<HTMLDivElement>(null);
  const [flags, setFlags] = useState<ReadonlyMap<string, boolean>>(() => new Map());
  const { window, rowHeight } = useRowWindow(scroller, element);
  const layout = useMemo(() => layoutTree(tree, flags), [tree, flags]);

  const onToggle = useCallback((node: FileNode) => {
    setFlags((old) => {
      const next = new Map(old);
      const opening = !isOpen(node, old);
      next.set(node.path, opening);
      // Closing a directory unmounts the rows below it, which lose their own flags.
      if (!opening) forgetDescendants(node, next);
      return next;
    });
  }, []);

  const rows: TreeRows = { layout, flags, window, rowHeight, onToggle };
  return (
    <div className="file-tree" ref={element}>
      <div className="file-tree-root">
        <span className="file-tree-root-name" title={folderPath}>
          📁 {fileName(folderPath)}
        </span>
      </div>
      <TreeLevel
        nodes={tree}
        level={0}
        firstRow={0}
        rows={rows}
        onClick={(file) => onFileSelect(file.path)}
        onExpand={onExpand}
      />
    </div>
  );
}

function forgetDescendants(node: FileNode, flags: Map<string, boolean>): void {
  for (const child of node.children ?? []) {
    if (!child.isDirectory) continue;
    flags.delete(child.path);
    forgetDescendants(child, flags);
  }
}
