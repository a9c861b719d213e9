import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { toastManager } from '../common/toastManager';
import { host } from '../host/client';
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
    const listed = await host.readDirectory(folder);
    if (!listed.ok) console.error('Failed to read directory:', listed.error);
    if (current !== generation.current) return;
    if (listed.ok) setTree(buildFileTree(listed.value, folder));
    else {
      setError(listed.error);
      toastManager.showError('Failed to load file tree', listed.error);
    }
    setLoading(false);
  }, []);

  // Asked in the commit that shows the explorer, before the editor beside it is made in the same
  // commit: the host reads the folder while the page builds the editor, not after it.
  useLayoutEffect(() => {
    void loadFolder(folderPath);
    return () => {
      generation.current += 1;
    };
  }, [folderPath, loadFolder]);

  const expandDirectory = useCallback(async (node: FileNode) => {
    if (node.children && node.children.length > 0) return;
    const current = generation.current;
    const listed = await host.readDirectory(node.path);
    if (!listed.ok) console.error('Failed to read directory:', listed.error);
    if (current !== generation.current) return;
    if (!listed.ok) return toastManager.showError('Failed to load directory', listed.error);
    const children = buildFileTree(listed.value, node.path);
    setTree((nodes) => withLoadedChildren(nodes, node.path, children));
  }, []);

  const retry = useCallback(() => {
    if (folderPath !== null) void loadFolder(folderPath);
  }, [folderPath, loadFolder]);

  return { tree, loading, error, retry, expandDirectory };
}
