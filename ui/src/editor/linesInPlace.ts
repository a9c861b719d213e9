// The editor re-renders an edited line by building it anew and putting the new element in the
// old one's place. WebKit answers a child added to or removed from the lines' container by
// laying out and repainting that whole container: every key press repainted the whole visible
// text (measured here: 10-16 ms a frame without a GPU, against 2 ms when only the line's content
// changes). The build rewrites that step so the line's element stays and takes the new one's
// attributes and content: the same DOM, one line repainted.

import { rewriteStep } from './moduleRewrite';

/** Gives `line` the attributes and children of `rendered`, which is left empty. */
export function renewLine(line: Element, rendered: Element): void {
  for (const name of line.getAttributeNames()) {
    if (!rendered.hasAttribute(name)) line.removeAttribute(name);
  }
  for (const name of rendered.getAttributeNames()) {
    const value = rendered.getAttribute(name) as string;
    if (line.getAttribute(name) !== value) line.setAttribute(name, value);
  }
  line.replaceChildren(...rendered.childNodes);
}

export const editorLineLayer = /monaco-editor\/esm\/vs\/editor\/browser\/view\/viewLayer\.js$/;

const replacedLine = /(\s*)lineDomNode\.replaceWith\(source\);\s*line\.setDomNode\(source\);/;

/**
 * The editor's line layer with each invalid line renewed in place; throws when the editor's
 * code no longer has the step, so an update of the editor cannot drop this silently.
 */
export function renderLinesInPlace(code: string): string {
  // The function is written into the editor's code as source: the module cannot import this page's.
  const renew = renewLine.toString();
  // The line is handed its element again: its wrapper starts afresh, as it did with a new element.
  return rewriteStep(
    code,
    replacedLine,
    (_, indent) =>
      `${indent}(${renew})(lineDomNode, source);${indent}hugeDomNode.removeChild(source);${indent}line.setDomNode(lineDomNode);`,
    'replaces its lines',
  );
}
