import type * as Monaco from 'monaco-editor';
import { modelForTab, modelTextDiffers, releaseClosedTabModels, replaceModelText, textAfterChange } from './tabModels';

type Piece = { rangeOffset: number; rangeLength: number; text: string };

/** A model that stores line feeds for every line end, as an LF model does, and counts reads. */
class LineFeedModel {
  reads = 0;
  version = 1;
  disposed = false;
  constructor(public value: string) {}
  getValue() {
    this.reads++;
    return this.value;
  }
  getValueLength() {
    return this.value.length;
  }
  getVersionId() {
    return this.version;
  }
  getEOL() {
    return '\n';
  }
  isDisposed() {
    return this.disposed;
  }
  dispose() {
    this.disposed = true;
  }
  pushStackElement() {}
  getFullModelRange() {
    return {};
  }
  pushEditOperations(_selections: unknown, [edit]: { text: string }[]) {
    this.value = edit.text;
    this.version++;
  }
  /** Applies pieces given from the end of the text to the start; returns the change event. */
  edit(pieces: Piece[], flags: Partial<Monaco.editor.IModelContentChangedEvent> = {}) {
    for (const { rangeOffset, rangeLength, text } of pieces)
      this.value = this.value.slice(0, rangeOffset) + text.replace(/\r\n?/g, '\n') + this.value.slice(rangeOffset + rangeLength);
    this.version++;
    return { changes: pieces, versionId: this.version, isFlush: false, isEolChange: false, ...flags } as unknown as Monaco.editor.IModelContentChangedEvent;
  }
}

const api = { editor: { createModel: (text: string) => new LineFeedModel(text) }, Uri: { from: (parts: unknown) => parts } };
let opened = 0;
/** A model of a new tab, whose first change has been read once, as after the first key press. */
function editedModel(text: string) {
  const model = modelForTab(api as never, `tab-${++opened}`, text, 'plaintext') as unknown as LineFeedModel;
  const asModel = model as unknown as Monaco.editor.ITextModel;
  textAfterChange(asModel, model.edit([{ rangeOffset: 0, rangeLength: 0, text: '>' }]));
  return { model, asModel };
}

afterEach(() => releaseClosedTabModels([]));

test('changes of one or several pieces build the text the model holds, without reading it again', () => {
  const { model, asModel } = editedModel('alpha\nbeta\ngamma\n');
  expect(model.reads).toBe(1);
  let seed = 7;
  const next = (below: number) => (seed = (seed * 1103515245 + 12345) % 2147483648) % below;
  for (let step = 0; step < 200; step++) {
    // Up to three pieces, as several carets make them: non-overlapping, the last one first.
    const offsets = [next(model.value.length + 1), next(model.value.length + 1), next(model.value.length + 1)]
      .slice(0, 1 + next(3))
      .sort((a, b) => b - a);
    const pieces = offsets.map((offset, index) => {
      const room = (index === 0 ? model.value.length : offsets[index - 1]) - offset;
      return { rangeOffset: offset, rangeLength: Math.min(room, next(4)), text: ['', 'x', 'yz\n', 'é'][next(4)] };
    });
    expect(textAfterChange(asModel, model.edit(pieces))).toBe(model.value);
  }
  expect(model.reads).toBe(1);
  expect(modelTextDiffers(asModel, model.value)).toBe(false);
  expect(model.reads).toBe(1);
});

test('the same change reported by the editors of both panes is applied once', () => {
  const { model, asModel } = editedModel('shared');
  const change = model.edit([{ rangeOffset: 7, rangeLength: 0, text: '!' }]);
  expect(textAfterChange(asModel, change)).toBe('>shared!');
  expect(textAfterChange(asModel, change)).toBe('>shared!');
  expect(model.reads).toBe(1);
});

test.each([
  ['a lone carriage return the model stores as a line feed', (m: LineFeedModel) => m.edit([{ rangeOffset: 1, rangeLength: 0, text: '\r' }])],
  ['a line break stored shorter than typed', (m: LineFeedModel) => m.edit([{ rangeOffset: 1, rangeLength: 0, text: '\r\n' }])],
  ['a reset of the whole model', (m: LineFeedModel) => m.edit([{ rangeOffset: 0, rangeLength: 3, text: 'new' }], { isFlush: true })],
  ['a change of line ends', (m: LineFeedModel) => m.edit([], { isEolChange: true })],
  [
    'a change that was never reported',
    (m: LineFeedModel) => {
      m.edit([{ rangeOffset: 0, rangeLength: 0, text: 'unseen ' }]);
      return m.edit([{ rangeOffset: 0, rangeLength: 0, text: 'then ' }]);
    },
  ],
])('%s is read from the model', (_name, change) => {
  const { model, asModel } = editedModel('one');
  expect(textAfterChange(asModel, change(model))).toBe(model.value);
  expect(model.reads).toBe(2);
});

test('text put in by the page is read again at the next change, since the model may store it differently', () => {
  const { model, asModel } = editedModel('old');
  replaceModelText(asModel, 'mixed\r\nline\rends');
  model.value = 'mixed\nline\nends';
  const change = model.edit([{ rangeOffset: 16, rangeLength: 0, text: '.' }]);
  expect(textAfterChange(asModel, change)).toBe('mixed\nline\nends.');
  expect(model.reads).toBe(2);
});
