import { useCallback, useEffect, useRef, useState } from 'react';
import { toastManager } from '../common/toastManager';
import { host } from '../host/client';
import { DEFAULT_SIDEBAR_WIDTH, type EditorSettings } from '../records/settings';

export const MIN_SIDEBAR_WIDTH = 150;
export const MAX_SIDEBAR_WIDTH = 600;

export function clampSidebarWidth(width: number): number {
  return Math.min(MAX_SIDEBAR_WIDTH, Math.max(MIN_SIDEBAR_WIDTH, width));
}

/** What the settings remember of the explorer. */
export type StoredExplorerLayout = Pick<EditorSettings, 'openedFolder' | 'sidebarWidth'>;

export interface FileExplorerState {
  openedFolder: string | null;
  sidebarCollapsed: boolean;
  sidebarWidth: number;
  /** Asks for a folder and shows it; gives the chosen folder, or null. */
  openFolder: () => Promise<string | null>;
  closeFolder: () => void;
  toggleSidebar: () => void;
  updateSidebarWidth: (width: number) => void;
  setOpenedFolder: (folder: string | null) => void;
}

/**
 * The explorer's folder, visibility and width, in memory only.
 *
 * The shell creates this hook before the settings have been read, so `initialFolder`
 * is still the default then. Pass `stored` (the settings) once they have loaded, and
 * null or nothing before: the stored folder and width are applied on that first
 * record only, so later changes made in this session are never overridden.
 */
export function useFileExplorer(
  initialFolder: string | null = null,
  stored?: StoredExplorerLayout | null,
): FileExplorerState {
  const [openedFolder, setOpenedFolder] = useState<string | null>(initialFolder);
  const [sidebarCollapsed, setSidebarCollapsed] = useState(true);
  const [sidebarWidth, setSidebarWidth] = useState(DEFAULT_SIDEBAR_WIDTH);
  const restored = useRef(false);

  useEffect(() => {
    if (!stored || restored.current) return;
    restored.current = true;
    if (stored.openedFolder) {
      setOpenedFolder(stored.openedFolder);
      setSidebarCollapsed(false);
    }
    if (Number.isFinite(stored.sidebarWidth)) setSidebarWidth(clampSidebarWidth(stored.sidebarWidth));
  }, [stored]);

  const openFolder = useCallback(async () => {
    const chosen = await host.openFolderDialog();
    if (!chosen.ok) {
      // A dialog that never appeared must not look like a cancel to the user.
      console.error('Failed to open folder dialog:', chosen.error);
      toastManager.showError('Failed to open folder dialog', chosen.error);
      return null;
    }
    const folder = chosen.value;
    if (folder) {
      setOpenedFolder(folder);
      setSidebarCollapsed(false);
    }
    return folder;
  }, []);

  const closeFolder = useCallback(() => {
    setOpenedFolder(null);
    setSidebarCollapsed(true);
  }, []);

  const toggleSidebar = useCallback(() => setSidebarCollapsed((collapsed) => !collapsed), []);

  return {
    openedFolder,
    sidebarCollapsed,
    sidebarWidth,
    openFolder,
    closeFolder,
    toggleSidebar,
    updateSidebarWidth: setSidebarWidth,
    setOpenedFolder,
  };
}
