// Each line's indent level and folding marker, kept per editor model edit by edit, for the
// editor's pass that finds the text's indentation ranges (folding and sticky scroll run it again
// whenever typing pauses). The pass reads its lines here; a line is read from the model only
// when it changed since the last pass, or the first time.

import { computeIndentLevel } from 'monaco-editor/editor/common/model/utils.js';
import { type ChangedLines, linesReplacedBy, replaceLines } from './lineEdits';

/** The part of an editor model the record reads. */
export interface IndentedModel {
  getLineCount(): number;
  getLineContent(lineNumber: number): string;
  onDidChangeContent(listener: (event: ContentChange) => void): unknown;
}

interface ContentChange {
  isFlush: boolean;
  /** From the end of the text to the start, each in the coordinates of the text before the change. */
  changes: readonly ChangedLines[];
}

/** The marker patterns of the pass: one for both (start in its first group), or one for each. */
export interface MarkerPatterns {
  pattern?: RegExp;
  startPattern?: RegExp;
  endPattern?: RegExp;
}

/** A line not read since it last changed. */
const UNREAD = -3;
/** The folding marker on a line. */
const NO_MARKER = 0;
const REGION_START = 1;
const REGION_END = 2;

class LineIndents {
  private indents: number[] = [];
  private markers: number[] = [];
  private tabSize = 0;
  private markerKey = '';
  private patterns: MarkerPatterns = {};

  constructor(private readonly model: IndentedModel) {
    this.forgetAll();
    model.onDidChangeContent((event) => this.apply(event));
  }

  /** Before a pass: lines read with another tab size or other markers are read again. */
  prepare(tabSize: number, patterns: MarkerPatterns | null): this {
    if (this.indents.length !== this.model.getLineCount()) this.forgetAll();
    if (tabSize !== this.tabSize) {
      this.tabSize = tabSize;
      this.indents.fill(UNREAD);
    }
    if (patterns) {
      const key = [patterns.pattern, patterns.startPattern, patterns.endPattern].map((p) => (p ? `${p.source}/${p.flags}` : '')).join('|');
      this.patterns = patterns;
      if (key !== this.markerKey) {
        this.markerKey = key;
        this.markers.fill(UNREAD);
      }
    }
    return this;
  }

  /** The line's indent level in columns, -1 for a line of white space only; 1-based. */
  indent(lineNumber: number): number {
    if (this.indents[lineNumber - 1] === UNREAD) this.read(lineNumber);
    return this.indents[lineNumber - 1];
  }

  /** Whether the line holds the marker that starts a region; 1-based. */
  isRegionStart(lineNumber: number): boolean {
    return this.marker(lineNumber) === REGION_START;
  }

  isRegionEnd(lineNumber: number): boolean {
    return this.marker(lineNumber) === REGION_END;
  }

  private marker(lineNumber: number): number {
    if (this.markers[lineNumber - 1] === UNREAD) this.read(lineNumber);
    return this.markers[lineNumber - 1];
  }

  private read(lineNumber: number): void {
    const text = this.model.getLineContent(lineNumber);
    this.indents[lineNumber - 1] = computeIndentLevel(text, this.tabSize);
    this.markers[lineNumber - 1] = this.markerKey === '' ? UNREAD : markerOf(text, this.patterns);
  }

  private forgetAll(): void {
    const lines = this.model.getLineCount();
    this.indents = new Array<number>(lines).fill(UNREAD);
    this.markers = new Array<number>(lines).fill(UNREAD);
  }

  private apply(event: ContentChange): void {
    if (event.isFlush) return this.forgetAll();
    for (const piece of event.changes) {
      const { first, removed, added } = linesReplacedBy(piece);
      this.indents = replaceLines(this.indents, first, removed, added, UNREAD);
      this.markers = replaceLines(this.markers, first, removed, added, UNREAD);
    }
  }
}

/** The marker on a line, tested as the pass tests it. */
function markerOf(text: string, { pattern, startPattern, endPattern }: MarkerPatterns): number {
  if (pattern) {
    pattern.lastIndex = 0;
    const match = pattern.exec(text);
    if (!match) return NO_MARKER;
    return match[1] ? REGION_START : REGION_END;
  }
  if (startPattern) {
    startPattern.lastIndex = 0;
    if (startPattern.test(text)) return REGION_START;
  }
  if (endPattern) {
    endPattern.lastIndex = 0;
    if (endPattern.test(text)) return REGION_END;
  }
  return NO_MARKER;
}

const kept = new WeakMap<IndentedModel, LineIndents>();

/**
 * The model's lines for a pass with this tab size and these markers (null: the pass asks for
 * indents alone). The record lives as long as the model and follows each of its edits.
 */
export function lineIndentsOf(model: IndentedModel, tabSize: number, patterns: MarkerPatterns | null): LineIndents {
  let lines = kept.get(model);
  if (!lines) {
    lines = new LineIndents(model);
    kept.set(model, lines);
  }
  return lines.prepare(tabSize, patterns);
}
