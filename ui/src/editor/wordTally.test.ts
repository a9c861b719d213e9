import type * as Monaco from 'monaco-editor';
import { wordCount } from './textStats';
import { WordTally } from './wordTally';

/** A tally with every line of the model counted. */
function counted(model: Monaco.editor.ITextModel): WordTally {
  const tally = WordTally.uncounted(model);
  tally.countFor(model, Infinity);
  return tally;
}

type Piece = { rangeOffset: number; rangeLength: number; text: string };

/** A model holding lines joined by one kind of line end, reporting changes as the editor does. */
class LinesModel {
  private split: { of: string; lines: string[] } | null = null;
  constructor(
    public value: string,
    private eol: string,
  ) {}
  private lines() {
    if (this.split?.of !== this.value) this.split = { of: this.value, lines: this.value.split(this.eol) };
    return this.split.lines;
  }
  getLineCount() {
    return this.lines().length;
  }
  getLineContent(lineNumber: number) {
    return this.lines()[lineNumber - 1];
  }
  private lineOf(offset: number) {
    return this.value.slice(0, offset).split(this.eol).length;
  }
  /** Applies pieces given from the end of the text to the start, each ranged in the text before. */
  edit(pieces: Piece[], flags: Partial<Monaco.editor.IModelContentChangedEvent> = {}) {
    const changes = pieces.map((piece) => {
      const range = { startLineNumber: this.lineOf(piece.rangeOffset), endLineNumber: this.lineOf(piece.rangeOffset + piece.rangeLength) };
      this.value = this.value.slice(0, piece.rangeOffset) + piece.text + this.value.slice(piece.rangeOffset + piece.rangeLength);
      return { ...piece, range };
    });
    return { changes, isFlush: false, isEolChange: false, ...flags } as unknown as Monaco.editor.IModelContentChangedEvent;
  }
}

const asModel = (model: LinesModel) => model as unknown as Monaco.editor.ITextModel;

test.each([
  ['line feeds', '\n'],
  ['carriage return and line feed', '\r\n'],
])('after every kind of edit the tally equals a fresh count of the whole text (%s)', (_name, eol) => {
  const model = new LinesModel(['alpha beta', '', '  gamma', 'delta\tepsilon zeta'].join(eol), eol);
  const tally = counted(asModel(model));
  expect(tally.words).toBe(6);
  let seed = 11;
  const next = (below: number) => (seed = (seed * 1103515245 + 12345) % 2147483648) % below;
  const insertions = ['', 'x', ' ', `y${eol}z`, eol, `${eol}${eol}w `, 'word word', '\u00a0'];
  for (let step = 0; step < 400; step++) {
    // Up to three pieces, as several carets make them: apart from each other, the last one first.
    // Offsets are kept off the middle of a line end, where no caret can stand.
    const safe = (offset: number) => (eol === '\r\n' && model.value[offset - 1] === '\r' ? offset - 1 : offset);
    const offsets = [...new Set([0, 1, 2].slice(0, 1 + next(3)).map(() => safe(next(model.value.length + 1))))].sort((a, b) => b - a);
    const pieces = offsets.map((offset, index) => {
      const room = (index === 0 ? model.value.length : offsets[index - 1]) - offset;
      const rangeLength = safe(offset + Math.min(room, next(6))) - offset;
      return { rangeOffset: offset, rangeLength: Math.max(0, rangeLength), text: insertions[next(insertions.length)] };
    });
    tally.apply(asModel(model), model.edit(pieces));
    expect(tally.words, `step ${step}: ${JSON.stringify(model.value)}`).toBe(wordCount(model.value));
  }
});

test('two pieces on one line count that line once', () => {
  const model = new LinesModel('one two\nthree', '\n');
  const tally = counted(asModel(model));
  tally.apply(
    asModel(model),
    model.edit([
      { rangeOffset: 7, rangeLength: 0, text: ' four' },
      { rangeOffset: 3, rangeLength: 0, text: '\nsplit ' },
    ]),
  );
  expect(model.value).toBe('one\nsplit  two four\nthree');
  expect(tally.words).toBe(5);
});

test('a paste of many lines and a reset of the whole text are counted in full, after the change', () => {
  const model = new LinesModel('start', '\n');
  const tally = counted(asModel(model));
  const pasted = Array.from({ length: 20_000 }, (_, n) => `line ${n}`).join('\n');
  tally.apply(asModel(model), model.edit([{ rangeOffset: 5, rangeLength: 0, text: `\n${pasted}` }]));
  // The change itself counts none of the lines it leaves (the first one too); the slices count all.
  expect(tally.complete).toBe(false);
  expect(tally.words).toBe(0);
  expect(tally.countFor(asModel(model), Infinity)).toBe(true);
  expect(tally.words).toBe(1 + 40_000);
  model.value = 'all new text';
  tally.apply(asModel(model), { changes: [], isFlush: true, isEolChange: false } as unknown as Monaco.editor.IModelContentChangedEvent);
  expect(tally.complete).toBe(false);
  expect(tally.countFor(asModel(model), Infinity)).toBe(true);
  expect(tally.words).toBe(3);
});

test('a long text counted in slices ends exact, with edits made between the slices', () => {
  const lines = Array.from({ length: 9_000 }, (_, n) => (n % 3 === 0 ? '' : `w${n} x`));
  const model = new LinesModel(lines.join('\n'), '\n');
  const tally = WordTally.uncounted(asModel(model));
  // No time at all still counts one batch of lines, so every call moves the count on.
  expect(tally.countFor(asModel(model), 0)).toBe(false);
  expect(tally.words).toBeGreaterThan(0);
  expect(tally.words).toBeLessThan(wordCount(model.value));
  const at = (line: number) => lines.slice(0, line).join('\n').length + 1;
  const edits: Piece[][] = [
    // Far below the counted part, then lines joined across its end, then lines added above it.
    [{ rangeOffset: at(8_000), rangeLength: 0, text: 'new words here ' }],
    [{ rangeOffset: at(1_500), rangeLength: at(2_600) - at(1_500), text: 'joined ' }],
    [{ rangeOffset: at(10), rangeLength: 0, text: 'a\nb c\n\nd ' }],
  ];
  for (const pieces of edits) {
    tally.apply(asModel(model), model.edit(pieces));
    tally.countFor(asModel(model), 0);
  }
  while (!tally.countFor(asModel(model), 0));
  expect(tally.words).toBe(wordCount(model.value));
});

test.each([
  ['a letter typed', { rangeOffset: 0, rangeLength: 0, text: 'x' }, 6],
  ['a line broken in two', { rangeOffset: 8, rangeLength: 0, text: '\n' }, 7],
  ['two lines joined', { rangeOffset: 10, rangeLength: 1, text: ' ' }, 6],
  ['a short paste of lines', { rangeOffset: 0, rangeLength: 0, text: 'a\nb c\n' }, 9],
])('%s in a counted text leaves it counted, nothing left for later', (_name, piece, words) => {
  const model = new LinesModel('alpha beta\ngamma delta\nepsilon zeta', '\n');
  const tally = counted(asModel(model));
  tally.apply(asModel(model), model.edit([piece]));
  expect(tally.complete).toBe(true);
  expect(tally.words).toBe(words);
  expect(tally.words).toBe(wordCount(model.value));
});
