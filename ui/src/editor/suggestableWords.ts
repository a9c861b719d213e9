// Word-based suggestions ask the editor's worker for the words of the document at nearly every
// key typed in a word, and the worker walked every word of the text for each request: for a
// 10 MiB file, a million words and some 60 MB allocated at each key, work that grows with the
// file. The build rewrites the worker so that each document keeps its distinct words with the
// count of each, updated line by line as the text changes, and a request reads the words kept.
// The answer is the same set of words. A document of more distinct words than a request may
// answer with keeps no count: the walk stops early there, at the limit, as before.

import { type ModuleRewrite, rewriteStep } from './moduleRewrite';

/** The worker's copy of a document, as far as the counts need it. */
interface MirroredDocument {
  _lines: string[];
  _wordenize(line: string, wordDefinition: RegExp): { start: number; end: number }[];
  words(wordDefinition: RegExp): Iterable<string>;
  /** The counts: undefined until a request asks, null once the document has too many words. */
  _suggestableWords?: WordCounts | null;
}

interface WordCounts {
  /** The word definition the counts were taken with. */
  definition: RegExp;
  limit: number;
  counts: Map<string, number>;
}

/** A change as the worker receives it: a range of the text before, and the text put there. */
interface TextChange {
  range: { startLineNumber: number; endLineNumber: number };
  text: string;
}

/**
 * The document's words for a request, each once: the kept counts' words, counted first if this
 * is the first request (or one with another word definition); the walk itself where the
 * document holds more than `limit` distinct words. Numbers are never suggested, so never kept.
 * Written into the worker's code as source: it uses nothing outside itself.
 */
export function suggestableWords(document: MirroredDocument, wordDefinition: RegExp, limit: number): Iterable<string> {
  let kept = document._suggestableWords;
  const same = (a: RegExp, b: RegExp) => a.source === b.source && a.flags === b.flags;
  if (kept === null) return document.words(wordDefinition);
  if (kept === undefined || !same(kept.definition, wordDefinition)) {
    kept = { definition: new RegExp(wordDefinition.source, wordDefinition.flags), limit, counts: new Map() };
    for (const word of document.words(wordDefinition)) {
      if (!isNaN(Number(word))) continue;
      kept.counts.set(word, (kept.counts.get(word) ?? 0) + 1);
      if (kept.counts.size > limit) {
        document._suggestableWords = null;
        return document.words(wordDefinition);
      }
    }
    document._suggestableWords = kept;
  }
  return kept.counts.keys();
}

/**
 * Takes in the document's changes one at a time through `applyOne` (the worker's own way of
 * applying changes), taking the words of the lines each change replaces off the counts and
 * adding those of the lines it leaves. Written into the worker's code as source.
 */
export function acceptChangesCountingWords(
  document: MirroredDocument,
  event: { changes: TextChange[] },
  applyOne: (event: { changes: TextChange[] }) => void,
): void {
  const kept = document._suggestableWords;
  if (!kept || event.changes.length === 0) return applyOne(event);
  const count = (line: number, by: number) => {
    const text = document._lines[line - 1];
    for (const { start, end } of document._wordenize(text, kept.definition)) {
      const word = text.substring(start, end);
      if (!isNaN(Number(word))) continue;
      const now = (kept.counts.get(word) ?? 0) + by;
      if (now > 0) kept.counts.set(word, now);
      else kept.counts.delete(word);
    }
  };
  for (const change of event.changes) {
    const first = change.range.startLineNumber;
    for (let line = first; line <= change.range.endLineNumber; line++) count(line, -1);
    applyOne({ ...event, changes: [change] });
    // The lines the change leaves: one, and one more for each line end it brings (CR LF, CR, LF).
    const lines = 1 + (change.text.match(/\r\n|\r|\n/g)?.length ?? 0);
    for (let line = first; line < first + lines; line++) count(line, 1);
  }
  if (kept.counts.size > kept.limit) document._suggestableWords = null;
}

export const editorWorkerSuggestions = /monaco-editor\/esm\/vs\/editor\/common\/services\/editorWebWorker\.js$/;
export const editorWorkerDocuments = /monaco-editor\/esm\/vs\/editor\/common\/services\/textModelSync\/textModelSync\.impl\.js$/;

const walkedWords = /for \(const word of model\.words\(wordDefRegExp\)\) \{/;
const mirrorClass = /class MirrorModel extends MirrorTextModel \{/;

/** The worker's suggestion request reading the kept words. */
export function suggestFromKeptWords(code: string): string {
  return rewriteStep(
    code,
    walkedWords,
    () => `for (const word of (${suggestableWords.toString()})(model, wordDefRegExp, EditorWorker._suggestionsLimit)) {`,
    'walks the words of a document for suggestions',
  );
}

/** The worker's copy of a document keeping its counts, if a request made them, as it changes. */
export function keepWordCountsOnChange(code: string): string {
  return rewriteStep(
    code,
    mirrorClass,
    (declaration) =>
      `${declaration}\n    onEvents(e) { (${acceptChangesCountingWords.toString()})(this, e, (one) => super.onEvents(one)); }`,
    'mirrors its documents in a class of that name',
  );
}

export const suggestableWordsRewrites: readonly ModuleRewrite[] = [
  [editorWorkerSuggestions, suggestFromKeptWords],
  [editorWorkerDocuments, keepWordCountsOnChange],
];
