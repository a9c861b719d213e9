import { memo } from 'react';
import { fileName } from '../common/paths';
import { FileTreeNode } from './FileTreeNode';
import { useFolderTree } from './useFolderTree';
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
      <div className="file-explorer-content">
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
          <div className="file-tree">
            <div className="file-tree-root">
              <span className="file-tree-root-name" title={folderPath}>
                📁 {fileName(folderPath)}
              </span>
            </div>
            {tree.map((node) => (
              <FileTreeNode
                key={node.path}
                node={node}
                level={0}
                onClick={(file) => onFileSelect(file.path)}
                onExpand={expandDirectory}
              />
            ))}
          </div>
        )}
      </div>
      <div className="file-explorer-resize-handle" onMouseDown={startResizing} />
    </div>
  );
});
