import installedIndentRanges from 'monaco-editor/editor/contrib/folding/browser/indentRangeProvider.js?raw';
import { computeRanges } from 'monaco-editor/editor/contrib/folding/browser/indentRangeProvider.js';
import { editorIndentRanges, readIndentsFromTheRecord } from './indentRanges';

type Change = { range: { startLineNumber: number; endLineNumber: number }; text: string };

/** The part of a text model the indent ranges read, counting the lines it is asked for. */
class LinesModel {
  reads = 0;
  tabSize = 4;
  private listeners: ((event: { isFlush: boolean; changes: Change[] }) => void)[] = [];

  constructor(public lines: string[]) {}

  getLineCount = () => this.lines.length;
  getLineContent = (lineNumber: number) => {
    this.reads++;
    return this.lines[lineNumber - 1];
  };
  getOptions = () => ({ tabSize: this.tabSize });
  onDidChangeContent = (listener: (typeof this.listeners)[number]) => this.listeners.push(listener);

  /** One edit of several pieces, each replacing whole lines (1-based, inclusive) with others. */
  edit(pieces: { first: number; last: number; lines: string[] }[]): void {
    // As the editor tells them: from the end of the text to the start, in the text's old lines.
    const sorted = [...pieces].sort((a, b) => b.first - a.first);
    for (const { first, last, lines } of sorted) this.lines.splice(first - 1, last - first + 1, ...lines);
    const changes = sorted.map(({ first, last, lines }) => ({ range: { startLineNumber: first, endLineNumber: last }, text: lines.join('\n') }));
    for (const listener of this.listeners) listener({ isFlush: false, changes });
  }

  setValue(lines: string[]): void {
    this.lines = lines;
    for (const listener of this.listeners) listener({ isFlush: true, changes: [] });
  }
}

const REGION = { start: /^\s*\/\/\s*#?region\b/, end: /^\s*\/\/\s*#?endregion\b/ };

function ranges(model: LinesModel, options: { offSide?: boolean; markers?: typeof REGION; limit?: number } = {}) {
  const limit = options.limit === undefined ? undefined : { limit: options.limit, update: () => {} };
  const regions = computeRanges(model, options.offSide ?? false, options.markers, limit);
  return Array.from({ length: regions.length }, (_, i) => [regions.getStartLineNumber(i), regions.getEndLineNumber(i)]);
}

describe('the indent ranges the build rewrites', () => {
  it("is the installed editor's module, rewritten once", () => {
    expect(editorIndentRanges.test('/work/ui/node_modules/monaco-editor/esm/vs/editor/contrib/folding/browser/indentRangeProvider.js')).toBe(true);
    const rewritten = readIndentsFromTheRecord(installedIndentRanges);
    expect(rewritten).not.toContain('getLineContent');
    expect(() => readIndentsFromTheRecord(rewritten)).toThrow(/the editor no longer/);
  });

  it('refuses a module that no longer reads its lines that way', () => {
    expect(() => readIndentsFromTheRecord(installedIndentRanges.split('model.getLineContent(line)').join('model.lineAt(line)'))).toThrow(
      /the editor no longer reads a line's indent/,
    );
  });
});

describe('indent ranges from the kept lines', () => {
  it.each([
    ['indents', ['a', '    b', '    c', 'd', '    e', '        f'], {}, [[1, 3], [4, 6], [5, 6]]],
    ['tabs at their stops', ['a', '\tb', '  \tc', '    d', 'e'], {}, [[1, 4]]],
    ['blank lines inside a region', ['a', '    b', '', '    c', 'd'], {}, [[1, 4]]],
    ['blank lines after a block of an off-side language', ['a:', '    b', '', 'c'], { offSide: true }, [[1, 2]]],
    ['markers', ['// #region one', 'a', '    b', '// #endregion', 'c'], { markers: REGION }, [[1, 4], [2, 3]]],
    [
      'markers of different flags',
      ['// REGION one', 'a', '// #endregion', 'b'],
      { markers: { start: /^\/\/ region\b/i, end: REGION.end } },
      [[1, 3]],
    ],
    ['the ranges beyond the limit, deepest first dropped', ['a', '    b', '        c', '    d', 'e', '    f'], { limit: 2 }, [[1, 4], [5, 6]]],
  ])('%s', (_, lines, options, expected) => {
    expect(ranges(new LinesModel(lines), options)).toEqual(expected);
  });

  it('reads a line again only after it changed, or when the tab size or the markers did', () => {
    const model = new LinesModel(['a', '    b', '    c', 'd', '    e']);
    ranges(model, { markers: REGION });
    expect(model.reads).toBe(5);
    model.reads = 0;
    ranges(model, { markers: REGION });
    ranges(model, { markers: REGION, limit: 1 });
    expect(model.reads).toBe(0);

    model.edit([{ first: 2, last: 2, lines: ['  b', '', 'x'] }]);
    expect(ranges(model, { markers: REGION })).toEqual([[1, 3], [4, 5], [6, 7]]);
    expect(model.reads).toBe(3);

    model.reads = 0;
    model.tabSize = 2;
    ranges(model, { markers: REGION });
    expect(model.reads).toBe(7);
    model.reads = 0;
    ranges(model);
    // The blank line is never asked for its markers.
    expect(model.reads).toBe(6);
  });

  it('keeps the other lines through a paste of very many lines', () => {
    const model = new LinesModel(['a', '    b', 'c', '    d']);
    ranges(model);
    model.reads = 0;
    const pasted = Array.from({ length: 12_000 }, (_, i) => (i % 3 ? '        e' : '    f'));
    model.edit([{ first: 2, last: 2, lines: pasted }]);
    expect(ranges(model)).toEqual(ranges(new LinesModel([...model.lines])));
    expect(model.reads).toBe(12_000);
  });

  it('gives the ranges of a fresh reading after any run of edits', () => {
    const kinds = ['a', '    b', '        c', '\td', '', '  ', '// #region r', '    // #endregion', 'e:'];
    let seed = 7;
    const random = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed % n;
    };
    const someLines = (count: number) => Array.from({ length: count }, () => kinds[random(kinds.length)]);
    const model = new LinesModel(someLines(40));
    for (let step = 0; step < 300; step++) {
      const choice = random(20);
      if (choice === 0) model.setValue(someLines(1 + random(40)));
      else if (choice === 1) model.tabSize = 2 + random(3);
      else {
        // One to three pieces, none touching another, each replacing up to three lines by up to four.
        const pieces = [];
        let line = 1 + random(4);
        for (let n = 1 + random(3); n > 0 && line <= model.lines.length; n--) {
          const last = Math.min(model.lines.length, line + random(3));
          pieces.push({ first: line, last, lines: someLines(1 + random(4)) });
          line = last + 2 + random(8);
        }
        model.edit(pieces);
      }
      const options = { offSide: step % 2 === 0, markers: step % 3 === 0 ? undefined : REGION, limit: step % 5 === 0 ? 3 : undefined };
      const fresh = new LinesModel([...model.lines]);
      fresh.tabSize = model.tabSize;
      expect(ranges(model, options)).toEqual(ranges(fresh, options));
    }
  });
});
