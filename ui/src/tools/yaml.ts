// Format YAML of the command palette: a line-by-line re-indentation, not a YAML parser. Key lines
// keep their indentation rounded down to the unit, other lines follow the key line above them.
// What has meaning in its exact layout is moved as a block instead: a block scalar's body, and
// the lines that belong to a list item.

/** The header of a block scalar (`|`, `>-`, `|2+`...), after optional tag and anchor, before a comment. */
const BLOCK_SCALAR = /^(?:[!&]\S*\s+)*[|>]([1-9][+-]?|[+-][1-9]?)?(?:\s+#.*)?$/;
const DOCUMENT_MARKER = /^(?:---|\.\.\.)(?:\s|$)/;
const LIST_ITEM = /^-(?:\s|$)/;

function indentationOf(line: string): number {
  return line.length - line.trimStart().length;
}

function withoutCarriageReturn(line: string): string {
  return line.endsWith('\r') ? line.slice(0, -1) : line;
}

/** Offset of the quote that closes the quoted scalar opening at 0, or -1. */
function closingQuote(t: string): number {
  const quote = t[0];
  for (let i = 1; i < t.length; i++) {
    if (quote === '"' && t[i] === '\\') i++;
    else if (t[i] === quote) {
      if (quote === "'" && t[i + 1] === "'") i++;
      else return i;
    }
  }
  return -1;
}

/** Offset of the colon that ends the line's key: the first one outside a quoted key, or -1. */
function keySeparator(t: string): number {
  if (t[0] !== '"' && t[0] !== "'") return t.indexOf(':');
  const close = closingQuote(t);
  return close === -1 ? -1 : t.indexOf(':', close + 1);
}

/**
 * Copies the lines from `start` on that are indented deeper than `parent` (blank lines between
 * them included), each moved sideways by `shift` columns. Returns where the block ends.
 */
function copyBlock(lines: string[], start: number, parent: number, shift: number, keepBlankLines: boolean, out: string[]): number {
  let end = start;
  for (let i = start; i < lines.length; i++) {
    if (!lines[i].trim()) continue;
    if (indentationOf(lines[i]) <= parent) break;
    end = i + 1;
  }
  for (let i = start; i < end; i++) {
    const line = withoutCarriageReturn(lines[i]);
    if (!line.trim()) out.push(keepBlankLines ? line : '');
    else if (shift >= 0) out.push(' '.repeat(shift) + line);
    else out.push(line.slice(Math.min(-shift, indentationOf(line))));
  }
  return end;
}

function reindent(text: string, width: number): string {
  const unit = ' '.repeat(width);
  const lines = text.split('\n');
  const out: string[] = [];
  let level = 0;
  let i = 0;
  while (i < lines.length) {
    const line = lines[i++];
    const t = line.trim();
    if (!t) {
      out.push('');
    } else if (DOCUMENT_MARKER.test(t)) {
      out.push(t);
      level = 0;
    } else if (t.startsWith('#')) {
      out.push(unit.repeat(level) + t);
    } else if (t.startsWith('-')) {
      const indentation = unit.repeat(level);
      out.push(indentation + t);
      if (LIST_ITEM.test(t)) {
        const own = indentationOf(line);
        i = copyBlock(lines, i, own, indentation.length - own, false, out);
      }
    } else {
      const colon = keySeparator(t);
      if (colon === -1) {
        out.push(unit.repeat(level) + t);
        continue;
      }
      const key = t.slice(0, colon).trim();
      const value = t.slice(colon + 1).trim();
      const own = indentationOf(line);
      level = Math.floor(own / width);
      const indentation = unit.repeat(level);
      out.push(indentation + key + (value ? `: ${value}` : ':'));
      const block = BLOCK_SCALAR.exec(value);
      if (block) {
        // An explicit indentation indicator counts from the key, so the body must move with it.
        const explicit = /[1-9]/.test(block[1] ?? '');
        i = copyBlock(lines, i, own, explicit ? indentation.length - own : 0, true, out);
      }
    }
  }
  return out.join('\n');
}

export function formatYaml(text: string, indent = 2): string {
  try {
    return reindent(text, indent);
  } catch (error) {
    throw new Error(`Failed to format YAML: ${error instanceof Error ? error.message : String(error)}`);
  }
}
