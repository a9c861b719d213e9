// Setting a model builds the view's projection of every line. For that the editor reads the
// text of the whole document twice: once as an array of every line's string, of which it uses
// the length alone, and once line by line to ask where each line wraps, which without wrapping
// it never looks at (a line wraps only when wrapping is on or injected text is in it). And for
// each line it looks up the line's offsets to search the injected texts, even when the model
// holds none. For a 10 MiB file that held the first paint by about 0.5 s here. The build
// rewrites these steps; the projections are the same. Where no line can wrap at all (wrapping
// off and no injected text in the model), no line is asked: every line is its own view line.
// A tab switch sets a model again and paid the asking for every line each time.

import { type ModuleRewrite, rewriteStep } from './moduleRewrite';

export const editorViewLines = /monaco-editor\/esm\/vs\/editor\/common\/viewModel\/viewModelLines\.js$/;
export const editorLineBreaks = /monaco-editor\/esm\/vs\/editor\/common\/viewModel\/monospaceLineBreaksComputer\.js$/;
export const editorTextModel = /monaco-editor\/esm\/vs\/editor\/common\/model\/textModel\.js$/;

const allLines = /const linesContent = this\.model\.getLinesContent\(\);(\s*)const lineCount = linesContent\.length;/;
const eachLine = /const lineText = context\.getLineContent\(lineNumber\);/;
const askEveryLine =
  /const lineBreaksComputer = this\.createLineBreaksComputer\(\);\s*for \(let i = 0; i < lineCount; i\+\+\) \{\s*lineBreaksComputer\.addRequest\(i \+ 1, previousLineBreaks \? previousLineBreaks\[i\] : null\);\s*\}\s*const linesBreaks = lineBreaksComputer\.finalize\(\);/;
const treeImport = /import \{ recomputeMaxEnd, IntervalNode, IntervalTree \} from '\.\/intervalTree\.js';/;
const lineInjectedText = /getLineInjectedText\(lineNumber, ownerId = 0\) \{/;

/** The view's lines counted without the array of every line's text. */
export function countLinesWithoutTheirText(code: string): string {
  return rewriteStep(code, allLines, () => 'const lineCount = this.model.getLineCount();', 'counts its view lines');
}

/**
 * No line asked where it breaks while none can: the simple strategy's answer for every line is then
 * "no break" (the DOM-measuring strategy answers otherwise and is asked as before). The text
 * model's `holdsNoInjectedText` is the one its own rewrite below adds.
 */
export function skipLineBreaksWhereNoLineCanWrap(code: string): string {
  return rewriteStep(
    code,
    askEveryLine,
    (asking) =>
      "const linesBreaks = this.wrappingStrategy !== 'advanced' && this.wrappingColumn === -1 && !this.wrapOnEscapedLineFeeds && this.model.holdsNoInjectedText() ? new Array(lineCount).fill(null) : (() => { " +
      asking.replace('const linesBreaks =', 'return') +
      ' })();',
    'asks each line where it breaks',
  );
}

/** A line's text read only where it can wrap: wrapping on, escaped line feeds wrapped, or injected text in it. */
export function readLinesOnlyWhereTheyCanWrap(code: string): string {
  return rewriteStep(
    code,
    eachLine,
    () =>
      'const lineText = wrappingColumn === -1 && !wrapOnEscapedLineFeeds && !(injectedText && injectedText.length) ? "" : context.getLineContent(lineNumber);',
    'reads each line to break it',
  );
}

/** A line's injected texts answered at once while the model holds none. */
export function findNoInjectedTextInAModelWithout(code: string): string {
  const imported = rewriteStep(
    code,
    treeImport,
    () => "import { recomputeMaxEnd, IntervalNode, IntervalTree, SENTINEL } from './intervalTree.js';",
    'imports its decoration trees',
  );
  return rewriteStep(
    imported,
    lineInjectedText,
    () =>
      'holdsNoInjectedText() { return this._decorationsTree._injectedTextDecorationsTree.root === SENTINEL; } ' +
      'getLineInjectedText(lineNumber, ownerId = 0) { if (this.holdsNoInjectedText()) return [];',
    "looks up a line's injected texts",
  );
}

/** The view lines' rewrites, in the order they apply. */
export function projectViewLinesCheaply(code: string): string {
  return skipLineBreaksWhereNoLineCanWrap(countLinesWithoutTheirText(code));
}

export const lineProjectionRewrites: readonly ModuleRewrite[] = [
  [editorViewLines, projectViewLinesCheaply],
  [editorLineBreaks, readLinesOnlyWhereTheyCanWrap],
  [editorTextModel, findNoInjectedTextInAModelWithout],
];
