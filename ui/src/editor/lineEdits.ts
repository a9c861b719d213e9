// Values kept for each line of an editor model (the word tally, the indent record) follow its
// edits the same way: each piece of a change replaces some lines of the text before it by the
// lines its text brings.

/** A piece of a content change: a range of the text before the change, and the text put there. */
export interface ChangedLines {
  range: { startLineNumber: number; endLineNumber: number };
  text: string;
}

/** Line breaks in a piece of inserted text: CR LF, a lone CR and a lone LF each count once. */
function lineBreaks(text: string): number {
  let breaks = 0;
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    if (code === 10) breaks++;
    else if (code === 13) {
      breaks++;
      if (text.charCodeAt(at + 1) === 10) at++;
    }
  }
  return breaks;
}

/** The lines a piece replaces (0-based `first`, `removed` of them) and how many it leaves there. */
export function linesReplacedBy({ range, text }: ChangedLines): { first: number; removed: number; added: number } {
  const first = range.startLineNumber - 1;
  return { first, removed: range.endLineNumber - first, added: lineBreaks(text) + 1 };
}

/** Above this many new lines, building the array afresh beats passing them as arguments. */
const SPREAD_LIMIT = 10_000;

/**
 * `values` with the `removed` entries from `first` replaced by `added` entries of `fill`: the same
 * array where the lines can be replaced in place, a new one for very many new lines.
 */
export function replaceLines(values: number[], first: number, removed: number, added: number, fill: number): number[] {
  if (added === removed) values.fill(fill, first, first + added);
  else if (added <= SPREAD_LIMIT) values.splice(first, removed, ...new Array<number>(added).fill(fill));
  else return values.slice(0, first).concat(new Array<number>(added).fill(fill), values.slice(first + removed));
  return values;
}
