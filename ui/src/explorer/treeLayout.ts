// Where each row of the explorer's tree lies, counted in rows from the first top-level node, so
// that only the rows inside the visible window need to be made. Every row has the same height.

import type { FileNode } from './fileTree';

/** Whether a directory row shows open: the row's own flag, else its node's. */
export type OpenFlags = ReadonlyMap<string, boolean>;

export function isOpen(node: FileNode, flags: OpenFlags): boolean {
  return flags.get(node.path) ?? node.expanded;
}

/**
 * For every list of nodes shown (the top level and each open directory's children): where each
 * node's row lies from the list's first row (`offsets[i]`), and the rows of the whole list
 * (`offsets[length]`).
 */
export type TreeLayout = ReadonlyMap<readonly FileNode[], Int32Array>;

export function layoutTree(nodes: readonly FileNode[], flags: OpenFlags): TreeLayout {
  const layout = new Map<readonly FileNode[], Int32Array>();
  const measure = (list: readonly FileNode[]): number => {
    const offsets = new Int32Array(list.length + 1);
    let rows = 0;
    list.forEach((node, i) => {
      offsets[i] = rows;
      rows += 1;
      const children = node.children;
      if (node.isDirectory && children && children.length > 0 && isOpen(node, flags)) rows += measure(children);
    });
    offsets[list.length] = rows;
    layout.set(list, offsets);
    return rows;
  };
  measure(nodes);
  return layout;
}

/** The rows to make: from `start` (inclusive) to `end` (exclusive), counted over the whole tree. */
export interface RowWindow {
  start: number;
  end: number;
}

/**
 * The nodes of one list that hold a row of the window, as indices [first, last), found by
 * bisection so that a long list costs nothing for the rows not shown.
 */
export function nodesInWindow(offsets: Int32Array, firstRow: number, window: RowWindow): [number, number] {
  const count = offsets.length - 1;
  // The last node starting at or before the window's start; its rows may reach into the window.
  let low = 0;
  let high = count;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (firstRow + offsets[mid + 1] <= window.start) low = mid + 1;
    else high = mid;
  }
  const first = low;
  low = first;
  high = count;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (firstRow + offsets[mid] < window.end) low = mid + 1;
    else high = mid;
  }
  return [first, Math.max(first, low)];
}
