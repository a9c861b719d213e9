// XML tools of the command palette. Formatting re-indents tags and text by nesting depth; it
// reads comments, CDATA sections, processing instructions, declarations and quoted attribute
// values as whole pieces, so a ">" or white space inside them is never touched.

import { errorText } from '../../common/errorText';

export interface XmlVerdict {
  valid: boolean;
  error?: string;
}

/** Constructs whose contents may hold ">" and quotes freely: they end only at their closer. */
const ENCLOSED: ReadonlyArray<readonly [string, string]> = [
  ['<!--', '-->'],
  ['<![CDATA[', ']]>'],
  ['<?', '?>'],
];

/**
 * Where the construct opened at `start` ends (the offset just past it), or -1 when it never does.
 * `missing` collects closers absent from the rest of the text, so that no search repeats.
 */
function endOfMarkup(text: string, start: number, missing: Set<string>): number {
  for (const [opener, closer] of ENCLOSED) {
    if (!text.startsWith(opener, start) || missing.has(closer)) continue;
    const close = text.indexOf(closer, start + opener.length);
    if (close !== -1) return close + closer.length;
    missing.add(closer);
  }

  // An ordinary tag or a declaration: ends at the first ">" outside quotes and, for a
  // declaration, outside its bracketed internal subset. An attribute value cannot hold "<", so
  // meeting one inside quotes means the quote never closes.
  const declaration = text.startsWith('<!', start);
  let quote = '';
  let brackets = 0;
  for (let i = start + 1; i < text.length; i++) {
    const c = text[i];
    if (quote) {
      if (c === quote) quote = '';
      else if (c === '<' && !declaration) break;
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === '[' && declaration) {
      brackets++;
    } else if (c === ']' && declaration) {
      brackets = Math.max(brackets - 1, 0);
    } else if (c === '>' && brackets === 0) {
      return i + 1;
    }
  }
  // A quote that never closes: fall back to the first ">" as the tag's end.
  const plain = text.indexOf('>', start + 1);
  return plain === -1 ? -1 : plain + 1;
}

/** Splits the text into tags (whole constructs) and the text runs between them. */
function pieces(text: string): string[] {
  const result: string[] = [];
  const missing = new Set<string>();
  let textStart = 0;
  for (let i = text.indexOf('<'); i !== -1; i = text.indexOf('<', i + 1)) {
    if (text[i + 1] === '>') continue;
    const end = endOfMarkup(text, i, missing);
    // Without any ">" left, nothing further can be a tag.
    if (end === -1) break;
    if (i > textStart) result.push(text.slice(textStart, i));
    result.push(text.slice(i, end));
    textStart = end;
    i = end - 1;
  }
  if (textStart < text.length) result.push(text.slice(textStart));
  return result;
}

export function formatXml(text: string, indent = 2): string {
  try {
    const unit = ' '.repeat(indent);
    let depth = 0;
    let output = '';
    for (const piece of pieces(text)) {
      if (!piece.startsWith('<')) {
        const trimmed = piece.trim();
        if (trimmed) output += unit.repeat(depth) + trimmed + '\n';
      } else if (piece.startsWith('</')) {
        depth = Math.max(depth - 1, 0);
        output += unit.repeat(depth) + piece + '\n';
      } else if (piece.endsWith('/>') || piece.startsWith('<?') || piece.startsWith('<!')) {
        output += unit.repeat(depth) + piece + '\n';
      } else {
        output += unit.repeat(depth) + piece + '\n';
        depth++;
      }
    }
    return output.trim();
  } catch (error) {
    throw new Error(`Failed to format XML: ${errorText(error)}`);
  }
}

export function validateXml(text: string): XmlVerdict {
  try {
    const document = new DOMParser().parseFromString(text, 'text/xml');
    const failure = document.getElementsByTagName('parsererror')[0];
    if (!failure) return { valid: true };
    return { valid: false, error: failure.textContent || 'XML parsing error' };
  } catch (error) {
    return { valid: false, error: errorText(error) };
  }
}
