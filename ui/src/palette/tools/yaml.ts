// Format YAML of the command palette: a line-by-line re-indentation, not a YAML parser. Key lines
// keep their indentation rounded down to the unit, other lines follow the key line above them.
// What has meaning in its exact layout is moved as a block instead: a block scalar's body, and
// the lines that belong to a list item. Line rules cannot see every construct (a key indented by
// one space, a plain scalar continued on the next line, a colon inside a flow collection), so the
// result is only taken when a YAML parser reads the same data from it as from the text.

import { parseAllDocuments } from 'yaml';
import { errorText } from '../../common/errorText';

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

/** Whether a trimmed line ends in a block scalar header: "key: |", "- >-", "- key: |2". */
function opensBlockScalar(t: string): boolean {
  const node = t.replace(/^(?:-\s+)+/, '');
  if (BLOCK_SCALAR.test(node)) return true;
  const colon = keySeparator(node);
  return colon !== -1 && BLOCK_SCALAR.test(node.slice(colon + 1).trim());
}

/** Where the block of lines after `start` indented deeper than `parent` ends (blank lines inside included). */
function blockEnd(lines: string[], start: number, parent: number): number {
  let end = start;
  for (let i = start; i < lines.length; i++) {
    if (!lines[i].trim()) continue;
    if (indentationOf(lines[i]) <= parent) break;
    end = i + 1;
  }
  return end;
}

/**
 * A line moved sideways by `shift` columns (never past its own indentation), without its carriage
 * return. A blank line is never padded.
 */
function shifted(line: string, shift: number): string {
  const bare = withoutCarriageReturn(line);
  if (shift < 0) return bare.slice(Math.min(-shift, indentationOf(bare)));
  return bare.trim() ? ' '.repeat(shift) + bare : bare;
}

/** Copies a block scalar's body: every line as it stands, moved only by `shift`. */
function copyBody(lines: string[], start: number, end: number, shift: number, out: string[]): void {
  for (let i = start; i < end; i++) out.push(shifted(lines[i], shift));
}

/**
 * Copies the lines of a list item after its first, moved by `shift` to stay with the item.
 * Their layout is kept; only trailing white space goes, except inside block scalar bodies.
 */
function copyItem(lines: string[], start: number, end: number, shift: number, bodyParent: number | null, out: string[]): void {
  for (let i = start; i < end; i++) {
    const line = lines[i];
    const indentation = indentationOf(line);
    const inBody = bodyParent !== null && (!line.trim() || indentation > bodyParent);
    if (inBody) {
      out.push(shifted(line, shift));
    } else if (!line.trim()) {
      out.push('');
    } else {
      out.push(shifted(line.trimEnd(), shift));
      bodyParent = opensBlockScalar(line.trim()) ? indentation : null;
    }
  }
}

/** The line rules alone: what Format YAML writes when that keeps the document's data. */
export function reindentYaml(text: string, width = 2): string {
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
        const end = blockEnd(lines, i, own);
        copyItem(lines, i, end, indentation.length - own, opensBlockScalar(t) ? own : null, out);
        i = end;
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
        const end = blockEnd(lines, i, own);
        copyBody(lines, i, end, explicit ? indentation.length - own : 0, out);
        i = end;
      }
    }
  }
  return out.join('\n');
}

/** What a parser reads from each document of a stream; throws the first error of any document. */
function documentData(text: string): unknown[] {
  return parseAllDocuments(text).map((document) => {
    const [error] = document.errors;
    if (error) throw error;
    // Maps keep keys of every kind and their order; aliases beyond the library's limit throw.
    return document.toJS({ mapAsMap: true });
  });
}

/** Deep equality of parsed data, aliases (shared and cyclic values) included. */
function sameData(a: unknown, b: unknown, pairs = new Map<object, object>()): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Object.getPrototypeOf(a) !== Object.getPrototypeOf(b)) return false;
  if (pairs.get(a) === b) return true;
  pairs.set(a, b);
  if (a instanceof Date) return a.getTime() === (b as Date).getTime();
  if (ArrayBuffer.isView(a)) return sameData(Array.from(a as Uint8Array), Array.from(b as Uint8Array), pairs);
  if (a instanceof Map || a instanceof Set) return sameData([...a.entries()], [...(b as typeof a).entries()], pairs);
  // Arrays and plain objects alike: the same keys in the same order, with the same values.
  const keys = Object.keys(a);
  const otherKeys = Object.keys(b);
  const record = (value: object) => value as Record<string, unknown>;
  return (
    keys.length === otherKeys.length &&
    keys.every((key, i) => key === otherKeys[i] && sameData(record(a)[key], record(b)[key], pairs))
  );
}

/** The first line of a parser's message, without the colon that introduces its excerpt. */
function parserReason(error: unknown): string {
  return errorText(error).split('\n')[0].replace(/:$/, '');
}

export function formatYaml(text: string, indent = 2): string {
  let before: unknown[];
  try {
    before = documentData(text);
  } catch (error) {
    throw new Error(`Failed to format YAML: ${parserReason(error)}`);
  }
  let formatted: string;
  try {
    formatted = reindentYaml(text, indent);
  } catch (error) {
    throw new Error(`Failed to format YAML: ${errorText(error)}`);
  }
  let after: unknown[] | null = null;
  try {
    after = documentData(formatted);
  } catch {
    // Whatever the parser found, the re-indented text no longer says what the document said.
  }
  if (!after || !sameData(before, after)) {
    throw new Error('Failed to format YAML: re-indenting would change what the document means');
  }
  return formatted;
}
