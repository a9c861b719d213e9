import { FakeModel, fakeApi, resetFakeMonaco } from '../test/fakeMonaco';
import {
  currentTabCounts,
  currentTabLineEnding,
  currentTabText,
  documentName,
  modelForTab,
  releaseClosedTabModels,
  replaceTabText,
  subscribeTabText,
  tabTextVersion,
} from './tabModels';

/** A model that keeps one kind of line end, as the editor's model does with a mixed text. */
class LineFeedModel extends FakeModel {
  constructor(text: string, language: string, uri: unknown) {
    super(text.replace(/\r\n?/g, '\n'), language, uri);
  }
}
const lineFeedApi = { ...fakeApi, editor: { ...fakeApi.editor, createModel: (text: string, language: string, uri?: unknown) => new LineFeedModel(text, language, uri) } };

let opened = 0;
/** A tab just shown in an editor for the first time. */
function shownTab(content: string, api: unknown = fakeApi) {
  const tab = { id: `tab-${++opened}`, content, eol: 'LF' as const };
  const model = modelForTab(api as never, tab.id, 'notes.txt', content, 'plaintext') as unknown as FakeModel;
  return { tab, model };
}

beforeEach(resetFakeMonaco);
afterEach(() => releaseClosedTabModels([]));

describe('the current text of a tab', () => {
  test('a tab no editor has shown yet is its record', () => {
    expect(currentTabText({ id: 'never-shown', content: 'from disk' })).toBe('from disk');
  });

  test('until the user edits, it is exactly the text the tab was given, line ends and all', () => {
    const { tab, model } = shownTab('one\r\ntwo\nthree', lineFeedApi);
    expect(model.value).toBe('one\ntwo\nthree');
    const withLabel = { ...tab, eol: 'CRLF' as const };
    expect(currentTabText(withLabel)).toBe('one\r\ntwo\nthree');
    expect(currentTabLineEnding(withLabel)).toBe('CRLF');
    expect(currentTabCounts(withLabel)).toEqual({ chars: 14, words: 3 });

    model.setText('one\ntwo\nthree!');
    expect(currentTabText(withLabel)).toBe('one\ntwo\nthree!');
    expect(currentTabLineEnding(withLabel)).toBe('LF');
    expect(currentTabCounts(withLabel)).toEqual({ chars: 14, words: 3 });
  });

  test('typing reads the whole text never; the first read after a key reads it once', () => {
    const { tab, model } = shownTab('start');
    const heard = vi.fn();
    subscribeTabText(tab.id, heard);
    currentTabCounts(tab);
    let text = 'start';
    for (let key = 0; key < 200; key++) {
      text += key % 10 === 9 ? '\n' : 'k';
      model.setText(text);
      currentTabLineEnding(tab);
      currentTabCounts(tab);
    }
    expect(heard).toHaveBeenCalledTimes(200);
    expect(model.wholeTextReads).toBe(0);
    expect(currentTabCounts(tab)).toEqual({ chars: text.length, words: 20 });

    expect(currentTabText(tab)).toBe(text);
    expect(currentTabText(tab)).toBe(text);
    expect(model.wholeTextReads).toBe(1);
    model.setText(`${text}.`);
    expect(currentTabText(tab)).toBe(`${text}.`);
    expect(model.wholeTextReads).toBe(2);
  });
});

describe('the counts of a long text', () => {
  /** A model that splits its text once per version, as the editor's own model needs no split. */
  class LinesOnceModel extends FakeModel {
    private split: { of: string; lines: string[] } | null = null;
    private lines() {
      if (this.split?.of !== this.value) this.split = { of: this.value, lines: this.value.split('\n') };
      return this.split.lines;
    }
    getLineCount() {
      return this.lines().length;
    }
    getLineContent(lineNumber: number) {
      return this.lines()[lineNumber - 1];
    }
  }
  const linesOnceApi = { ...fakeApi, editor: { ...fakeApi.editor, createModel: (text: string, language: string, uri?: unknown) => new LinesOnceModel(text, language, uri) } };

  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  test('grows in slices while the user edits and ends exact', () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    // Every look at the clock finds a millisecond gone, so a slice is a handful of looks.
    let now = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => now++);
    const text = Array.from({ length: 60_000 }, (_, n) => `word${n} and`).join('\n');
    const { tab, model } = shownTab(text, linesOnceApi);
    const heard = vi.fn();
    subscribeTabText(tab.id, heard);

    const first = currentTabCounts(tab);
    expect(first.chars).toBe(text.length);
    expect(first.words).toBeGreaterThan(0);
    expect(first.words).toBeLessThan(120_000);

    vi.advanceTimersToNextTimer();
    expect(heard).toHaveBeenCalled();
    expect(currentTabCounts(tab).words).toBeGreaterThan(first.words);
    model.setText(`one two three ${text}\nfour`);
    vi.runAllTimers();
    expect(currentTabCounts(tab)).toEqual({ chars: text.length + 19, words: 120_004 });
  });
});

describe('a new whole text for a tab', () => {
  test('reaches the model of a tab that no panel shows, as one step, and becomes the current text', () => {
    const { tab, model } = shownTab('draft');
    model.setText('draft, edited');
    replaceTabText(tab.id, 'reloaded');
    expect(model.history).toEqual(['draft', 'draft, edited', 'reloaded']);
    expect(currentTabText({ ...tab, content: 'reloaded' })).toBe('reloaded');
  });

  test('the same text as the model holds leaves its history alone', () => {
    const { tab, model } = shownTab('same');
    replaceTabText(tab.id, 'same');
    expect(model.history).toEqual(['same']);
  });

  test.each([
    ['as long as the edited text', 'draft, edited', 'draft, EDITED'],
    ['as long as the text it was given', 'draft', 'DRAFT'],
  ])('a different text %s still replaces it', (_what, held, replacement) => {
    const { tab, model } = shownTab('draft');
    if (held !== 'draft') model.setText(held);
    replaceTabText(tab.id, replacement);
    expect(model.history.at(-1)).toBe(replacement);
    expect(currentTabText({ ...tab, content: replacement })).toBe(replacement);
  });

  test('a tab without a model keeps the text in its record alone', () => {
    replaceTabText('never-shown', 'text');
    expect(fakeApi.models).toEqual([]);
  });
});

test("a closed tab's model is freed with its text; open tabs keep theirs", () => {
  const kept = shownTab('kept');
  const closed = shownTab('closed');
  closed.model.setText('closed, edited');
  releaseClosedTabModels([kept.tab.id]);
  expect(closed.model.disposed).toBe(true);
  expect(kept.model.disposed).toBe(false);
  expect(currentTabText(closed.tab)).toBe('closed');
});

describe("a tab's model is named after its document", () => {
  test.each([
    ['a React component', '/src/App.tsx', 'App.tsx'],
    ['a script with JSX', '/src/Button.jsx', 'Button.jsx'],
    ['declarations', '/types/global.d.ts', 'global.d.ts'],
    ['a script', 'C:\\src\\main.ts', 'main.ts'],
    ['JSON', '/data/package.json', 'package.json'],
    ['a name with a space', '/notes/to do.md', 'to do.md'],
    ['a path ending in its separator', '/src/', 'untitled'],
  ])('%s: %s ends in %s', (_case, path, name) => {
    expect(documentName({ path, title: 'ignored' })).toBe(name);
    const model = modelForTab(fakeApi as never, 'tab-7', name, 'text', 'plaintext') as unknown as FakeModel;
    expect(String(model.uri)).toBe(`inmemory://tab/tab-7/${name}`);
  });

  test('an untitled tab is named by its title', () => {
    expect(documentName({ path: null, title: 'Untitled-3' })).toBe('Untitled-3');
  });

  test('two documents of the same name in two tabs are two models', () => {
    const first = modelForTab(fakeApi as never, 'tab-1', 'index.ts', 'one', 'typescript') as unknown as FakeModel;
    const second = modelForTab(fakeApi as never, 'tab-2', 'index.ts', 'two', 'typescript') as unknown as FakeModel;
    expect(String(first.uri)).not.toBe(String(second.uri));
  });
});

describe('a tab whose name changes (Save As, rename)', () => {
  test('gets a new model of the new name with the text as edited; the old one is freed', () => {
    const { tab, model } = shownTab('draft');
    model.setText('draft, edited');
    const renamed = modelForTab(fakeApi as never, tab.id, 'App.tsx', 'draft', 'plaintext') as unknown as FakeModel;
    expect(renamed).not.toBe(model);
    expect(String(renamed.uri)).toBe(`inmemory://tab/${tab.id}/App.tsx`);
    expect(renamed.value).toBe('draft, edited');
    expect(renamed.languageId).toBe('plaintext');
    expect(model.disposed).toBe(true);
    expect(currentTabText(tab)).toBe('draft, edited');
    // The undo history starts at the rename: nothing before it can come back.
    expect(renamed.history).toEqual(['draft, edited']);
  });

  test('keeps a text it never edited exactly as it was given, line ends and all', () => {
    const { tab } = shownTab('one\r\ntwo\nthree', lineFeedApi);
    const withLabel = { ...tab, eol: 'CRLF' as const };
    modelForTab(lineFeedApi as never, tab.id, 'renamed.txt', tab.content, 'plaintext');
    expect(currentTabText(withLabel)).toBe('one\r\ntwo\nthree');
    expect(currentTabLineEnding(withLabel)).toBe('CRLF');
  });

  test('the same name keeps the same model', () => {
    const { tab, model } = shownTab('kept');
    expect(modelForTab(fakeApi as never, tab.id, 'notes.txt', 'kept', 'plaintext')).toBe(model);
    expect(fakeApi.models).toEqual([model]);
  });
});

describe('a whole text the editor would treat as large, put into a model made for a small one', () => {
  /** A JSON array of `lines` lines, each line ended as given. */
  const arrayOf = (lines: number, eol = '\n') => `[${eol}${'  1,'.concat(eol).repeat(lines - 2)}]`;
  const history = () => fakeApi.undoHistory();

  test.each([
    ['300,000 lines', arrayOf(300_000), false],
    ['300,001 lines', arrayOf(300_001), true],
    ['300,001 lines ended by CR LF', arrayOf(300_001, '\r\n'), true],
    ['200,000 lines ended by CR LF (400,000 characters of line ends)', arrayOf(200_000, '\r\n'), false],
  ])('%s: a model of its own %s', (_case, text, ownModel) => {
    const { tab, model } = shownTab('[1,1]');
    replaceTabText(tab.id, text);
    expect(currentTabText({ ...tab, content: text })).toBe(text);
    const holder = fakeApi.models.at(-1)!;
    expect(holder !== model).toBe(ownModel);
    expect(model.history.at(-1)).toBe(ownModel ? '[1,1]' : text);
  });

  test('undo gives the tab back its first model and text, redo the large one; nothing else is made', () => {
    const { tab, model } = shownTab('[1,1]');
    model.setText('[1,2]');
    const large = arrayOf(300_001);
    const versions = [tabTextVersion(tab.id)];
    replaceTabText(tab.id, large);
    const holder = fakeApi.models.at(-1)!;
    expect(String(holder.uri)).not.toBe(String(model.uri));
    expect(String(holder.uri)).toMatch(/\/notes\.txt$/);
    expect(holder.isTooLargeForTokenization()).toBe(true);
    versions.push(tabTextVersion(tab.id));

    history().undo(holder.uri);
    expect(currentTabText({ ...tab, content: large })).toBe('[1,2]');
    versions.push(tabTextVersion(tab.id));
    history().redo(model.uri);
    expect(currentTabText({ ...tab, content: large })).toBe(large);
    versions.push(tabTextVersion(tab.id));

    // Whatever keeps the tab's text by its version sees each move as a change of text.
    expect(versions).toEqual([versions[0], versions[1], versions[0], versions[1]]);
    expect(versions[0]).not.toBe(versions[1]);
    expect(fakeApi.models).toEqual([model, holder]);
    expect([model.disposed, holder.disposed]).toEqual([false, false]);
  });

  test('the text aside is held once: by its model, not by a copy read from it for the tool', () => {
    const { tab, model } = shownTab('[1,1]');
    model.setText('[1,2]');
    expect(currentTabText(tab)).toBe('[1,2]');
    replaceTabText(tab.id, arrayOf(300_001));
    fakeApi.undoHistory().undo(fakeApi.models.at(-1)!.uri);
    // Read again from the model: nothing kept the copy the tool read before.
    expect(currentTabText(tab)).toBe('[1,2]');
    expect(model.wholeTextReads).toBe(2);
  });

  test('an edit after the undo leaves nothing to redo, and frees the large model', () => {
    const { tab, model } = shownTab('[1,1]');
    const large = arrayOf(300_001);
    replaceTabText(tab.id, large);
    const holder = fakeApi.models.at(-1)!;
    history().undo(holder.uri);
    model.setText('[1,1,1]');
    expect(holder.disposed).toBe(true);
    history().redo(model.uri);
    expect(currentTabText({ ...tab, content: large })).toBe('[1,1,1]');
  });

  test('an edit of the large text keeps the first model for the undo; closing the tab frees both', () => {
    const { tab, model } = shownTab('[1,1]');
    replaceTabText(tab.id, arrayOf(300_001));
    const holder = fakeApi.models.at(-1)!;
    holder.setText(`${holder.value}\n`);
    expect(model.disposed).toBe(false);
    releaseClosedTabModels([]);
    expect([model.disposed, holder.disposed]).toEqual([true, true]);
  });

  test('a new name starts the history anew: the model kept for the undo is freed', () => {
    const { tab, model } = shownTab('[1,1]');
    const large = arrayOf(300_001);
    replaceTabText(tab.id, large);
    const renamed = modelForTab(fakeApi as never, tab.id, 'data.json', large, 'json') as unknown as FakeModel;
    expect(model.disposed).toBe(true);
    expect(renamed.value).toBe(large);
    expect(currentTabText({ ...tab, content: large })).toBe(large);
  });

  test('a model already made for a large text takes the next one itself', () => {
    const { tab } = shownTab('[1,1]');
    replaceTabText(tab.id, arrayOf(300_001));
    const holder = fakeApi.models.at(-1)!;
    replaceTabText(tab.id, arrayOf(300_002));
    expect(fakeApi.models.at(-1)).toBe(holder);
    expect(holder.history.at(-1)).toBe(arrayOf(300_002));
  });
});
