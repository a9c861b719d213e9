import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { clampSidebarWidth } from '../hooks/useFileExplorer';
import { openFolderDialog, readDirectory } from '../services/explorerCommands';
import { errorText } from '../services/host';
import { toastManager } from '../services/toastManager';
import { fileName } from '../paths';
import { buildFileTree, withLoadedChildren, type FileNode } from '../utils/fileTree';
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

export function FileExplorer({
  folderPath,
  onFolderOpen,
  onFileSelect,
  onClose,
  collapsed,
  width,
  onWidthChange,
  onResizeEnd,
}: FileExplorerProps) {
  const [tree, setTree] = useState<FileNode[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [resizing, setResizing] = useState(false);
  // Raised by every new load; an answer that arrives under an older value is for a
  // folder no longer shown and changes nothing.
  const generation = useRef(0);

  const loadFolder = useCallback(async (folder: string | null) => {
    const current = ++generation.current;
    setError(null);
    if (folder === null) {
      setTree([]);
      setLoading(false);
      return;
    }
    setLoading(true);
    try {
      const entries = await readDirectory(folder, false);
      if (current === generation.current) setTree(buildFileTree(entries, folder));
    } catch (failure) {
      if (current !== generation.current) return;
      setError(errorText(failure));
      toastManager.showError('Failed to load file tree', failure);
    } finally {
      if (current === generation.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    void loadFolder(folderPath);
    return () => void ++generation.current;
  }, [folderPath, loadFolder]);

  const expandDirectory = useCallback(async (node: FileNode) => {
    if (node.children && node.children.length > 0) return;
    const current = generation.current;
    try {
      const entries = await readDirectory(node.path, false);
      if (current !== generation.current) return;
      const children = buildFileTree(entries, node.path);
      setTree((nodes) => withLoadedChildren(nodes, node.path, children));
    } catch (failure) {
      if (current === generation.current) toastManager.showError('Failed to load directory', failure);
    }
  }, []);

  const chooseFolder = async () => {
    const folder = await openFolderDialog();
    if (folder) onFolderOpen(folder);
  };

  // The document listeners read the latest callbacks without being re-added on every render.
  const widthHandlers = useRef({ onWidthChange, onResizeEnd });
  useEffect(() => {
    widthHandlers.current = { onWidthChange, onResizeEnd };
  });

  useEffect(() => {
    if (!resizing) return;
    let lastWidth: number | null = null;
    const move = (event: MouseEvent) => {
      lastWidth = clampSidebarWidth(event.clientX);
      widthHandlers.current.onWidthChange(lastWidth);
    };
    const release = () => {
      setResizing(false);
      if (lastWidth !== null) widthHandlers.current.onResizeEnd?.(lastWidth);
    };
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', release);
    return () => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', release);
    };
  }, [resizing]);

  const startResizing = (event: ReactMouseEvent) => {
    event.preventDefault();
    setResizing(true);
  };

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
            <button onClick={() => folderPath !== null && void loadFolder(folderPath)}>Retry</button>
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
}
