import installedLineBreaks from 'monaco-editor/editor/common/viewModel/monospaceLineBreaksComputer.js?raw';
import installedViewLines from 'monaco-editor/editor/common/viewModel/viewModelLines.js?raw';
import installedTextModel from 'monaco-editor/editor/common/model/textModel.js?raw';
import {
  countLinesWithoutTheirText,
  editorLineBreaks,
  editorTextModel,
  editorViewLines,
  findNoInjectedTextInAModelWithout,
  readLinesOnlyWhereTheyCanWrap,
} from './lineProjections';

const rewrites = [
  {
    name: 'the view lines',
    rewrite: countLinesWithoutTheirText,
    file: editorViewLines,
    installed: installedViewLines,
    path: 'node_modules/monaco-editor/esm/vs/editor/common/viewModel/viewModelLines.js',
    gone: ['this.model.getLinesContent()'],
    added: ['const lineCount = this.model.getLineCount();'],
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
      'getLineInjectedText(lineNumber, ownerId = 0) { if (this._decorationsTree._injectedTextDecorationsTree.root === SENTINEL) return [];',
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
