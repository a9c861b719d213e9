// Folding and sticky scroll each find the text's indentation ranges again whenever typing
// pauses, and the editor's pass reads every line of the text for it: in a 10 MiB file a quarter
// of a million line strings and tens of milliseconds each time, twice, in the way of the next
// key. The build rewrites the pass to take each line's indent and folding marker from a record
// kept per model edit by edit (./lineIndents.ts), which reads only the lines changed since the
// last pass. The ranges are the same; the pass still walks the lines, but over numbers.

import { type ModuleRewrite, rewriteStep } from './moduleRewrite';

export const editorIndentRanges = /monaco-editor\/esm\/vs\/editor\/contrib\/folding\/browser\/indentRangeProvider\.js$/;

/** The record's module, as the rewritten pass imports it. */
const lineIndentsModule = decodeURIComponent(new URL('./lineIndents.ts', import.meta.url).pathname);

const passStart = /const previousRegions = \[\];/;
const lineIndent = /const lineContent = model\.getLineContent\(line\);\s*const indent = computeIndentLevel\(lineContent, tabSize\);/;
const lineMarker = /let isStartMatch = false;[\s\S]*?(?=if \(isStartMatch \|\| isEndMatch\) \{)/;
const limitStart = /const tabSize = model\.getOptions\(\)\.tabSize;(\s*\/\/ reverse and create arrays of the exact length\s*const startIndexes = new Uint32Array\(limit\);)/;
const regionIndent = /const lineContent = model\.getLineContent\(startIndex\);\s*const indent = computeIndentLevel\(lineContent, tabSize\);/;

/** The pass, and the trimming of its ranges to the limit, reading the lines from the record. */
export function readIndentsFromTheRecord(code: string): string {
  const steps: [RegExp, (...match: string[]) => string, string][] = [
    [passStart, (start) => `const lines = lineIndentsOf(model, tabSize, { pattern, startPattern, endPattern });\n    ${start}`, 'starts its pass'],
    [lineIndent, () => 'const indent = lines.indent(line);', "reads a line's indent"],
    [
      lineMarker,
      () => 'let isStartMatch = lines.isRegionStart(line);\n        let isEndMatch = !isStartMatch && lines.isRegionEnd(line);\n        ',
      "tests a line's folding markers",
    ],
    [limitStart, (_, rest) => `const tabSize = model.getOptions().tabSize;\n            const lines = lineIndentsOf(model, tabSize, null);${rest}`, 'trims its ranges to the limit'],
    [regionIndent, () => 'const indent = lines.indent(startIndex);', "reads a region's indent"],
  ];
  const imported = `import { lineIndentsOf } from ${JSON.stringify(lineIndentsModule)};\n${code}`;
  return steps.reduce((rewritten, [step, replacement, what]) => rewriteStep(rewritten, step, replacement, what), imported);
}

export const indentRangeRewrites: readonly ModuleRewrite[] = [[editorIndentRanges, readIndentsFromTheRecord]];
