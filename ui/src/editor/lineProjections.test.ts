import installedLineBreaks from 'monaco-editor/editor/common/viewModel/monospaceLineBreaksComputer.js?raw';
import installedViewLines from 'monaco-editor/editor/common/viewModel/viewModelLines.js?raw';
import installedTextModel from 'monaco-editor/editor/common/model/textModel.js?raw';
import { ViewModelLinesFromProjectedModel } from 'monaco-editor/editor/common/viewModel/viewModelLines.js';
import { MonospaceLineBreaksComputerFactory } from 'monaco-editor/editor/common/viewModel/monospaceLineBreaksComputer.js';
import {
  editorLineBreaks,
  editorTextModel,
  editorViewLines,
  findNoInjectedTextInAModelWithout,
  projectViewLinesCheaply,
  readLinesOnlyWhereTheyCanWrap,
} from './lineProjections';

const rewrites = [
  {
    name: 'the view lines',
    rewrite: projectViewLinesCheaply,
    file: editorViewLines,
    installed: installedViewLines,
    path: 'node_modules/monaco-editor/esm/vs/editor/common/viewModel/viewModelLines.js',
    gone: ['this.model.getLinesContent()', 'const linesBreaks = lineBreaksComputer.finalize();'],
    added: [
      'const lineCount = this.model.getLineCount();',
      'this.model.holdsNoInjectedText() ? new Array(lineCount).fill(null) : (() => {',
      'return lineBreaksComputer.finalize(); })();',
    ],
  },
  {
    name: 'the line breaks',
    rewrite: readLinesOnlyWhereTheyCanWrap,
    file: editorLineBreaks,
    installed: installedLineBreaks,
    path: 'node_modules/monaco-editor/esm/vs/editor/common/viewModel/monospaceLineBreaksComputer.js',
    gone: ['const lineText = context.getLineContent(lineNumber);'],
    added: [
      'wrappingColumn === -1 && !wrapOnEscapedLineFeeds && !(injectedText && injectedText.length) ? "" : context.getLineContent(lineNumber)',
    ],
  },
  {
    name: 'the text model',
    rewrite: findNoInjectedTextInAModelWithout,
    file: editorTextModel,
    installed: installedTextModel,
    path: 'node_modules/monaco-editor/esm/vs/editor/common/model/textModel.js',
    gone: ['IntervalTree } from'],
    added: [
      'IntervalTree, SENTINEL } from',
      'holdsNoInjectedText() { return this._decorationsTree._injectedTextDecorationsTree.root === SENTINEL; }',
      'getLineInjectedText(lineNumber, ownerId = 0) { if (this.holdsNoInjectedText()) return [];',
    ],
  },
];

describe.each(rewrites)('$name', ({ rewrite, file, installed, path, gone, added }) => {
  it("is the installed editor's module the build rewrites", () => {
    expect(file.test(`/work/ui/${path}`)).toBe(true);
    expect(rewrites.filter((other) => other.file.test(`/work/ui/${path}`))).toHaveLength(1);
  });

  it("rewrites the installed editor's step, once", () => {
    const rewritten = rewrite(installed);
    for (const text of gone) expect(rewritten).not.toContain(text);
    for (const text of added) expect(rewritten).toContain(text);
    expect(() => rewrite(rewritten)).toThrow(/the editor no longer/);
  });

  it('refuses a module that no longer has the step', () => {
    let without = installed;
    for (const text of gone) without = without.split(text).join('');
    expect(() => rewrite(without)).toThrow(/the editor no longer/);
  });
});

// The view lines as the build rewrites them (the page's tests load the editor's modules through the
// same rewrites), over a model that holds only what the view lines ask of it.
describe('the view lines of a model', () => {
  const LINES = ['first line', '', '  an indented line that is longer than twenty columns', 'last'];
  const FONT = { typicalFullwidthCharacterWidth: 16, typicalHalfwidthCharacterWidth: 8, spaceWidth: 8 };

  function modelOf(lines: string[], injectedText: boolean) {
    return {
      getLineCount: () => lines.length,
      getLineContent: (line: number) => lines[line - 1],
      // These lines hold no injected text; whether the model says it holds some decides the asking.
      getLineInjectedText: () => [],
      holdsNoInjectedText: () => !injectedText,
      deltaDecorations: () => [],
      getDecorationRange: () => null,
      getVersionId: () => 1,
    };
  }

  function viewLines(lines: string[], { strategy = 'simple', column = -1, escapedLineFeeds = false, injectedText = false } = {}) {
    const monospace = new MonospaceLineBreaksComputerFactory('', ' ');
    const asked = vi.fn((...args: Parameters<typeof monospace.createLineBreaksComputer>) =>
      monospace.createLineBreaksComputer(...args),
    );
    // Either strategy's computer is the same spy: what counts is whether it is asked at all.
    const factory = { createLineBreaksComputer: asked };
    const projected = new ViewModelLinesFromProjectedModel(
      1,
      modelOf(lines, injectedText),
      factory,
      factory,
      FONT,
      4,
      strategy,
      column,
      0,
      'normal',
      escapedLineFeeds,
      false,
    );
    return { lines: projected, asked };
  }

  it('asks no line where it breaks while none can wrap, and projects each line as itself', () => {
    const { lines, asked } = viewLines(LINES);
    expect(asked).not.toHaveBeenCalled();
    expect(lines.getViewLineCount()).toBe(LINES.length);
    const asBefore = viewLines(LINES, { injectedText: true }).lines;
    expect(lines.modelLineProjections).toEqual(asBefore.modelLineProjections);
    for (let line = 1; line <= LINES.length; line++) expect(lines.getViewLineContent(line)).toBe(LINES[line - 1]);
  });

  it.each([
    ['wrapping is on', { column: 20 }],
    ['escaped line feeds wrap', { escapedLineFeeds: true }],
    ['the model holds injected text', { injectedText: true }],
    ['the DOM-measuring strategy breaks the lines', { strategy: 'advanced' }],
  ])('asks every line as before where %s', (_case, options) => {
    const { asked } = viewLines(LINES, options);
    expect(asked).toHaveBeenCalledOnce();
  });

  it('still breaks long lines once wrapping is on', () => {
    expect(viewLines(LINES, { column: 20 }).lines.getViewLineCount()).toBeGreaterThan(LINES.length);
  });
});
