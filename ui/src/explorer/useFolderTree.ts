import { useCallback, useEffect, useRef, useState } from 'react';
import { readDirectory } from './explorerCommands';
import { errorText } from '../common/errorText';
import { toastManager } from '../shell/toastManager';
import { buildFileTree, withLoadedChildren, type FileNode } from './fileTree';

export interface FolderTree {
  /** The top-level nodes of the folder; subfolders fill in as they are opened. */
  tree: FileNode[];
  loading: boolean;
  error: string | null;
  /** Reads the folder again. */
  retry: () => void;
  /** Reads a directory's entries at its first opening (or while it is known to be empty). */
  expandDirectory: (node: FileNode) => void;
}

/** The explorer's tree of `folderPath`, read one level at a time. */
export function useFolderTree(folderPath: string | null): FolderTree {
  const [tree, setTree] = useState<FileNode[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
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
    return () => {
      generation.current += 1;
    };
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

  const retry = useCallback(() => {
    if (folderPath !== null) void loadFolder(folderPath);
  }, [folderPath, loadFolder]);

  return { tree, loading, error, retry, expandDirectory };
}
