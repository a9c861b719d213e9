// The explorer's tree: nodes built from one directory listing, and their icons.

import type { FileEntry } from '../records/host';

export interface FileNode {
  name: string;
  /** Exactly as the host gave it. */
  path: string;
  isDirectory: boolean;
  size: number | null;
  modified: number | null;
  /** Empty for a directory until its entries are loaded; absent for a file. */
  children?: FileNode[];
  expanded: boolean;
}

/** The path with its last part dropped, written with "/"; "" when there is no separator. */
export function parentDirectory(path: string): string {
  const end = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return end < 0 ? '' : withSlashes(path.slice(0, end));
}

// A listing is tens of thousands of paths, nearly always without a "\".
function withSlashes(path: string): string {
  return path.includes('\\') ? path.replace(/\\/g, '/') : path;
}

const VERBATIM_PREFIX = '//?/';

/**
 * One spelling per folder: dialogs give plain paths while listings come back
 * canonicalised with the verbatim prefix, and either may use "\" or end in a separator.
 */
function folderKey(path: string): string {
  let key = withSlashes(path);
  if (key.startsWith(VERBATIM_PREFIX)) key = key.slice(VERBATIM_PREFIX.length);
  return key.endsWith('/') ? key.slice(0, -1) : key;
}

function nodeFromEntry(entry: FileEntry): FileNode {
  return {
    name: entry.name,
    path: entry.path,
    isDirectory: entry.is_directory,
    size: entry.size,
    modified: entry.modified,
    ...(entry.is_directory ? { children: [] } : {}),
    expanded: false,
  };
}

// The order of `localeCompare` with the default locale and options (the one is defined by the
// other), from one collator made once rather than one looked up for every comparison.
const byName = new Intl.Collator().compare;

/** Directories first, then by name; `sort` is stable, so equal names keep their listed order. */
function compareEntries(a: FileEntry, b: FileEntry): number {
  if (a.is_directory !== b.is_directory) return a.is_directory ? -1 : 1;
  return byName(a.name, b.name);
}

/** The top-level nodes of one listing of `folderPath`, sorted. */
export function buildFileTree(entries: readonly FileEntry[], folderPath: string): FileNode[] {
  const folder = folderKey(folderPath);
  const directories = new Map<string, FileNode>();
  const topLevel: FileNode[] = [];
  for (const entry of [...entries].sort(compareEntries)) {
    const node = nodeFromEntry(entry);
    const parent = folderKey(parentDirectory(entry.path));
    // An entry whose folder is neither the listed one nor a directory met so far
    // (a path form not recognised as the same folder) is still shown, at the top.
    const holder = parent === '' || parent === folder ? undefined : directories.get(parent);
    if (holder) holder.children!.push(node);
    else topLevel.push(node);
    if (node.isDirectory) directories.set(folderKey(entry.path), node);
  }
  return topLevel;
}

const DIRECTORY_ICON = '📁';
const DEFAULT_FILE_ICON = '📄';

const ICON_GROUPS: [string, string[]][] = [
  ['📜', ['js']],
  ['⚛️', ['jsx', 'tsx']],
  ['📘', ['ts']],
  ['🐍', ['py']],
  ['☕', ['java']],
  ['©️', ['c', 'cpp']],
  ['#️⃣', ['cs']],
  ['🐹', ['go']],
  ['🦀', ['rs']],
  ['🐘', ['php']],
  ['💎', ['rb']],
  ['🦅', ['swift']],
  ['🅺', ['kt']],
  ['🌐', ['html']],
  ['🎨', ['css', 'scss', 'sass']],
  ['📋', ['json', 'xml', 'yaml', 'yml', 'toml']],
  ['📝', ['md']],
  ['📄', ['txt']],
  ['📕', ['pdf']],
  ['🖼️', ['png', 'jpg', 'jpeg', 'gif', 'svg']],
  ['📦', ['zip', 'tar', 'gz']],
];

// A Map, so that names such as "constructor" find nothing an object would inherit.
const ICONS_BY_EXTENSION = new Map(
  ICON_GROUPS.flatMap(([icon, extensions]) => extensions.map((ext) => [ext, icon] as const)),
);

export function fileIconFor(name: string, isDirectory: boolean): string {
  if (isDirectory) return DIRECTORY_ICON;
  const extension = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  return ICONS_BY_EXTENSION.get(extension) ?? DEFAULT_FILE_ICON;
}

/**
 * A new tree in which the directory at `path` holds `children` and shows open.
 * Directory nodes are copied on the way; file nodes are reused.
 */
export function withLoadedChildren(nodes: readonly FileNode[], path: string, children: FileNode[]): FileNode[] {
  return nodes.map((node) => {
    if (!node.isDirectory) return node;
    if (node.path === path) return { ...node, children, expanded: true };
    return { ...node, children: withLoadedChildren(node.children ?? [], path, children) };
  });
}
