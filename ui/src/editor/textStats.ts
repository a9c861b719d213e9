// Figures the status bar shows for the active document.

export interface TextStats {
  /** Length in UTF-16 code units, the unit the editor counts in. */
  chars: number;
  /** Maximal runs of non-white-space characters. */
  words: number;
  /** Present only while something is selected. */
  selectedChars?: number;
}

/** The code units a regular expression's `\s` matches: spaces, line ends and the Unicode spaces. */
function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/**
 * Counted one code unit at a time: matching the runs with a regular expression builds a string
 * for every word, which for a large document costs more than a frame on each change.
 */
export function wordCount(text: string): number {
  let words = 0;
  let inWord = false;
  for (let at = 0; at < text.length; at++) {
    if (isWhiteSpace(text.charCodeAt(at))) inWord = false;
    else if (!inWord) {
      inWord = true;
      words++;
    }
  }
  return words;
}

export function textStats(text: string, selectionLength = 0): TextStats {
  const stats: TextStats = { chars: text.length, words: wordCount(text) };
  if (selectionLength > 0) stats.selectedChars = selectionLength;
  return stats;
}

const KIB = 1024;
const MIB = 1024 * 1024;

export function formatFileSize(bytes: number): string {
  if (bytes < KIB) return `${bytes} B`;
  if (bytes < MIB) return `${(bytes / KIB).toFixed(1)} KB`;
  return `${(bytes / MIB).toFixed(1)} MB`;
}

/** Digit grouping of the user's locale, e.g. 12,345. */
export function formatCount(count: number): string {
  return count.toLocaleString();
}
