// Figures the status bar shows for the active document.

export interface TextStats {
  /** Length in UTF-16 code units, the unit the editor counts in. */
  chars: number;
  /** Maximal runs of non-white-space characters. */
  words: number;
  /** Present only while something is selected. */
  selectedChars?: number;
}

export function textStats(text: string, selectionLength = 0): TextStats {
  const stats: TextStats = { chars: text.length, words: text.match(/\S+/g)?.length ?? 0 };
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
