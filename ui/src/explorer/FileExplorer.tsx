import { memo } from 'react';
import { useFolderTree } from './useFolderTree';
import { useSidebarResize } from './useSidebarResize';
import { fileName } from '../common/paths';
import { openFolderDialog } from './explorerCommands';
import { FileTreeNode } from './FileTreeNode';

export interface FileExplorerProps {
  folderPath: string | null;
  /** A folder chosen with the explorer's own buttons. */
  onFolderOpen: (folder: string) => void;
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
  onFolderOpen,
  onFileSelect,
  onClose,
  collapsed,
  width,
  onWidthChange,
  onResizeEnd,
}: FileExplorerProps) {
  const { tree, loading, error, retry, expandDirectory } = useFolderTree(folderPath);

  const chooseFolder = async () => {
    const folder = await openFolderDialog();
    if (folder) onFolderOpen(folder);
  };

  const startResizing = useSidebarResize(onWidthChange, onResizeEnd);

  if (collapsed) return null;

  return (
    <div className="file-explorer" style={{ width: `${width}px` }}>
      <div className="file-explorer-header">
        <span className="file-explorer-title">EXPLORER</span>
        <div className="file-explorer-actions">
          <button className="file-explorer-action-btn" title="Open Folder" onClick={chooseFolder}>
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
            <button className="file-explorer-open-btn" onClick={chooseFolder}>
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
