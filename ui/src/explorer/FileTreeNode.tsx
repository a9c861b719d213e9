import { useState } from 'react';
import { fileIconFor, type FileNode } from './fileTree';

export interface FileTreeNodeProps {
  node: FileNode;
  /** 0 at the top of the tree. */
  level: number;
  onClick: (node: FileNode) => void;
  onExpand: (node: FileNode) => void;
}

const INDENT_PER_LEVEL = 16;
const BASE_INDENT = 8;

export function FileTreeNode({ node, level, onClick, onExpand }: FileTreeNodeProps) {
  const [expanded, setExpanded] = useState(node.expanded);

  function handleClick() {
    if (!node.isDirectory) {
      onClick(node);
      return;
    }
    const opening = !expanded;
    setExpanded(opening);
    if (opening) onExpand(node);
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
          {children.map((child) => (
            <FileTreeNode key={child.path} node={child} level={level + 1} onClick={onClick} onExpand={onExpand} />
          ))}
        </div>
      )}
    </div>
  );
}
