import { fileIconFor, type FileNode } from './fileTree';
import { isOpen, nodesInWindow, type OpenFlags, type RowWindow, type TreeLayout } from './treeLayout';

/** What every row of one tree shares. */
export interface TreeRows {
  layout: TreeLayout;
  flags: OpenFlags;
  /** The rows to make; the others are stood in for by empty space of their height. */
  window: RowWindow;
  rowHeight: number;
  /** Turns a directory row's own expanded flag over. */
  onToggle: (node: FileNode) => void;
}

export interface FileTreeNodeProps {
  node: FileNode;
  /** 0 at the top of the tree. */
  level: number;
  /** The row's place in the whole tree, counted from the first top-level row. */
  row: number;
  rows: TreeRows;
  onClick: (node: FileNode) => void;
  onExpand: (node: FileNode) => void;
}

const INDENT_PER_LEVEL = 16;
const BASE_INDENT = 8;

export function FileTreeNode({ node, level, row, rows, onClick, onExpand }: FileTreeNodeProps) {
  const expanded = isOpen(node, rows.flags);

  function handleClick() {
    if (!node.isDirectory) {
      onClick(node);
      return;
    }
    rows.onToggle(node);
    if (!expanded) onExpand(node);
  }

  const children = node.children ?? [];
  return (
    <div className="file-tree-node">
      <div
        className={node.isDirectory ? 'file-tree-node-content' : 'file-tree-node-content file'}
        style={{ paddingLeft: `${level * INDENT_PER_LEVEL + BASE_INDENT}px` }}
        onClick={handleClick}
      >
        {node.isDirectory && <span className="file-tree-node-arrow">{expanded ? '▼' : '▶'}</span>}
        <span className="file-tree-node-icon">{fileIconFor(node.name, node.isDirectory)}</span>
        <span className="file-tree-node-name" title={node.path}>
          {node.name}
        </span>
      </div>
      {node.isDirectory && expanded && children.length > 0 && (
        <div className="file-tree-node-children">
          <TreeLevel nodes={children} level={level + 1} firstRow={row + 1} rows={rows} onClick={onClick} onExpand={onExpand} />
        </div>
      )}
    </div>
  );
}

export interface TreeLevelProps {
  nodes: readonly FileNode[];
  level: number;
  /** The tree row of the list's first node. */
  firstRow: number;
  rows: TreeRows;
  onClick: (node: FileNode) => void;
  onExpand: (node: FileNode) => void;
}

/** The nodes of one list that reach into the window, between spaces as tall as the rows left out. */
export function TreeLevel({ nodes, level, firstRow, rows, onClick, onExpand }: TreeLevelProps) {
  const offsets = rows.layout.get(nodes);
  if (!offsets) return null;
  const [first, last] = nodesInWindow(offsets, firstRow, rows.window);
  const above = offsets[first];
  const below = offsets[nodes.length] - offsets[last];
  return (
    <>
      {above > 0 && <RowSpace rows={above} rowHeight={rows.rowHeight} />}
      {nodes.slice(first, last).map((node, i) => (
        <FileTreeNode
          key={node.path}
          node={node}
          level={level}
          row={firstRow + offsets[first + i]}
          rows={rows}
          onClick={onClick}
          onExpand={onExpand}
        />
      ))}
      {below > 0 && <RowSpace rows={below} rowHeight={rows.rowHeight} />}
    </>
  );
}

function RowSpace({ rows, rowHeight }: { rows: number; rowHeight: number }) {
  return <div className="file-tree-space" aria-hidden="true" style={{ height: `${rows * rowHeight}px` }} />;
}
