// The editor's base worker as the build rewrites it (the page's tests load the editor's modules
// through the same rewrites), against a walk of the whole text as it answered before.

import installedWorker from 'monaco-editor/editor/common/services/editorWebWorker.js?raw';
import { EditorWorker } from 'monaco-editor/editor/common/services/editorWebWorker.js';
import installedDocuments from 'monaco-editor/editor/common/services/textModelSync/textModelSync.impl.js?raw';
import { MirrorModel } from 'monaco-editor/editor/common/services/textModelSync/textModelSync.impl.js';
import { editorWorkerDocuments, editorWorkerSuggestions, keepWordCountsOnChange, suggestFromKeptWords } from './suggestableWords';

const WORDS = /[A-Za-z0-9_]+/g;
const URL = 'inmemory://tab/t/notes.txt';

/** A request's loop over the words of a text: numbers out, the word being typed out, at most 10,001. */
function walked(text: string, leadingWord?: string): string[] {
  const seen = new Set<string>();
  for (const word of text.match(WORDS) ?? []) {
    if (word === leadingWord || !isNaN(Number(word))) continue;
    seen.add(word);
    if (seen.size > 10_000) break;
  }
  return [...seen].sort();
}

/** The worker holding one document, edited by offsets as the editor reports its changes. */
function workerWith(lines: string[], eol = '\n') {
  const worker = new EditorWorker();
  worker.$acceptNewModel({ url: URL, versionId: 1, lines, EOL: eol });
  let text = lines.join(eol);
  let version = 1;
  const positionAt = (offset: number) => {
    const before = text.slice(0, offset).split(/\r\n|\r|\n/);
    return { lineNumber: before.length, column: before[before.length - 1].length + 1 };
  };
  return {
    get text() {
      return text;
    },
    /** Pieces given the last in the text first, each as an offset range of the text before. */
    edit(...pieces: { at: number; length: number; text: string }[]) {
      const changes = pieces.map((piece) => {
        const start = positionAt(piece.at);
        const end = positionAt(piece.at + piece.length);
        return { range: { startLineNumber: start.lineNumber, startColumn: start.column, endLineNumber: end.lineNumber, endColumn: end.column }, text: piece.text };
      });
      for (const piece of pieces) text = text.slice(0, piece.at) + piece.text + text.slice(piece.at + piece.length);
      worker.$acceptModelChanged(URL, { changes, versionId: ++version });
    },
    async suggest(leadingWord?: string) {
      const { words } = await worker.$textualSuggest([URL], leadingWord, WORDS.source, WORDS.flags);
      return [...words].sort();
    },
  };
}

afterEach(() => vi.restoreAllMocks());

test.each([
  ['line feeds', '\n'],
  ['carriage return and line feed', '\r\n'],
])('after every kind of edit a request answers the words a walk of the whole text finds (%s)', async (_name, eol) => {
  const document = workerWith(['alpha beta 12', '', 'gamma alpha', 'delta_2 x9 3.5'], eol);
  expect(await document.suggest('alpha')).toEqual(walked(document.text, 'alpha'));
  let seed = 7;
  const next = (below: number) => (seed = (seed * 1103515245 + 12345) % 2147483648) % below;
  const insertions = ['', 'x', ' ', `new${eol}words`, eol, `${eol}${eol}alpha `, 'beta beta', '42', 'gam'];
  for (let step = 0; step < 300; step++) {
    // Up to two pieces, as two carets make them; offsets kept off the middle of a line end.
    const safe = (offset: number) => (eol === '\r\n' && document.text[offset - 1] === '\r' ? offset - 1 : offset);
    const offsets = [...new Set([0, 1].slice(0, 1 + next(2)).map(() => safe(next(document.text.length + 1))))].sort((a, b) => b - a);
    const pieces = offsets.map((at, index) => {
      const room = (index === 0 ? document.text.length : offsets[index - 1]) - at;
      return { at, length: Math.max(0, safe(at + Math.min(room, next(8))) - at), text: insertions[next(insertions.length)] };
    });
    document.edit(...pieces);
    const leading = ['alpha', 'x', undefined][next(3)];
    expect(await document.suggest(leading), `step ${step}: ${JSON.stringify(document.text)}`).toEqual(walked(document.text, leading));
  }
});

test('a request after the first reads no line of the text, and a key press reads only its own line', async () => {
  const lines = Array.from({ length: 5_000 }, (_, n) => `${n} alpha beta gamma${n % 7}`);
  const document = workerWith(lines);
  const read = vi.spyOn(MirrorModel.prototype, '_wordenize');
  await document.suggest();
  expect(read).toHaveBeenCalledTimes(5_000);

  read.mockClear();
  document.edit({ at: 0, length: 0, text: 'x' });
  const words = await document.suggest('x0');
  // The line before the key and after it.
  expect(read).toHaveBeenCalledTimes(2);
  expect(words).toEqual(walked(document.text, 'x0'));
});

test('a text of more distinct words than a request answers is walked as before', async () => {
  const many = Array.from({ length: 10_010 }, (_, n) => `w${n}`);
  const document = workerWith([many.join(' ')]);
  expect(await document.suggest()).toEqual(walked(document.text));
  // Grown past the limit after the first request, and back under it.
  const growing = workerWith(['w1 w2']);
  await growing.suggest();
  growing.edit({ at: 5, length: 0, text: ` ${many.join(' ')}` });
  expect(await growing.suggest()).toEqual(walked(growing.text));
  growing.edit({ at: 5, length: growing.text.length - 5, text: '' });
  expect(await growing.suggest()).toEqual(['w1', 'w2']);
});

test('a request with another word definition counts afresh', async () => {
  const worker = new EditorWorker();
  worker.$acceptNewModel({ url: URL, versionId: 1, lines: ['snake_case kebab-case'], EOL: '\n' });
  const words = async (definition: RegExp) => [...(await worker.$textualSuggest([URL], undefined, definition.source, definition.flags)).words].sort();
  expect(await words(WORDS)).toEqual(['case', 'kebab', 'snake_case']);
  expect(await words(/[a-z]+/g)).toEqual(['case', 'kebab', 'snake']);
});

const rewrites = [
  {
    name: 'the suggestion request',
    rewrite: suggestFromKeptWords,
    file: editorWorkerSuggestions,
    installed: installedWorker,
    path: 'node_modules/monaco-editor/esm/vs/editor/common/services/editorWebWorker.js',
  },
  {
    name: "the worker's documents",
    rewrite: keepWordCountsOnChange,
    file: editorWorkerDocuments,
    installed: installedDocuments,
    path: 'node_modules/monaco-editor/esm/vs/editor/common/services/textModelSync/textModelSync.impl.js',
  },
];

describe.each(rewrites)('$name', ({ rewrite, file, installed, path }) => {
  it("is the installed editor's module the build rewrites", () => {
    expect(file.test(`/work/ui/${path}`)).toBe(true);
    expect(rewrites.filter((other) => other.file.test(`/work/ui/${path}`))).toHaveLength(1);
  });

  it('refuses a module that no longer has the step', () => {
    expect(() => rewrite(installed.replace(/for \(const word of model\.words|class MirrorModel/, 'changed'))).toThrow(/the editor no longer/);
  });
});
