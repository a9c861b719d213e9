// The word count of an editor model, kept up to date edit by edit. A line end is white space, so
// no word crosses one: each line's count is kept, and an edit recounts only the lines it touched.

import type * as Monaco from 'monaco-editor';
import { linesReplacedBy, replaceLines } from './lineEdits';
import { wordCount } from './textStats';

type Model = Monaco.editor.ITextModel;

/** Marks a line whose count is still to be taken. */
const UNCOUNTED = -1;
/** Lines counted between two looks at the clock. */
const LINES_PER_LOOK = 2_000;
/** The most lines one change may bring that are counted within the change itself. */
const COUNTED_AT_ONCE = LINES_PER_LOOK;

export class WordTally {
  /** Words of each line, 0-based by line. */
  private perLine: number[] = [];
  /** Every line above this one is counted; below it lines may still be uncounted. */
  private scanned = 0;
  /** The words of the lines counted so far: the whole text's once `complete`. */
  words = 0;

  /** A tally of the model's lines with none counted yet; `countFor` counts them. */
  static uncounted(model: Model): WordTally {
    const tally = new WordTally();
    tally.reset(model);
    return tally;
  }

  get complete(): boolean {
    return this.scanned >= this.perLine.length;
  }

  private reset(model: Model): void {
    this.perLine = new Array<number>(model.getLineCount()).fill(UNCOUNTED);
    this.words = 0;
    this.scanned = 0;
  }

  /**
   * Counts uncounted lines, from the top, until about `milliseconds` have passed, so that a long
   * text can be counted in slices between which the page stays responsive. Returns `complete`.
   */
  countFor(model: Model, milliseconds: number): boolean {
    const until = performance.now() + milliseconds;
    while (!this.complete) {
      const end = Math.min(this.scanned + LINES_PER_LOOK, this.perLine.length);
      this.countUncounted(model, this.scanned, end - this.scanned);
      this.scanned = end;
      if (performance.now() >= until) break;
    }
    return this.complete;
  }

  private countUncounted(model: Model, first: number, count: number): void {
    for (let line = first; line < first + count; line++) {
      if (this.perLine[line] !== UNCOUNTED) continue;
      const words = wordCount(model.getLineContent(line + 1));
      this.perLine[line] = words;
      this.words += words;
    }
  }

  /**
   * Takes in one change of the model's content; the model already holds the new text. The lines
   * an edit leaves are counted here when they are few (a key press, a short paste); many (a
   * large paste, a whole text rewritten) are left to `countFor`, so that no change event does
   * work that grows with the text.
   */
  apply(model: Model, change: Monaco.editor.IModelContentChangedEvent): void {
    if (change.isFlush) return this.reset(model);
    // The pieces come from the end of the text to the start, each in the coordinates of the text
    // before the change; a piece moves the lines of the pieces below it by the lines it adds.
    const touched: { first: number; count: number }[] = [];
    let addedLines = 0;
    for (const piece of change.changes) {
      const { first, removed, added } = linesReplacedBy(piece);
      for (let line = first; line < first + removed; line++) {
        // A line already marked was taken off by a piece below that shares it.
        if (this.perLine[line] > 0) this.words -= this.perLine[line];
      }
      this.perLine = replaceLines(this.perLine, first, removed, added, UNCOUNTED);
      // The counted lines above the scan stay counted where they move to; an edit reaching
      // across the scan's end takes the scan back to the edit.
      if (first + removed <= this.scanned) this.scanned += added - removed;
      else this.scanned = Math.min(this.scanned, first);
      for (const piece of touched) piece.first += added - removed;
      touched.push({ first, count: added });
      addedLines += added;
    }
    if (addedLines <= COUNTED_AT_ONCE) {
      for (const { first, count } of touched) this.countUncounted(model, first, count);
    } else {
      for (const { first } of touched) this.scanned = Math.min(this.scanned, first);
    }
  }
}
