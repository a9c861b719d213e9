// One text model per open tab, shared by every panel that shows the tab. Each model keeps its
// own undo history, so undo in one document never brings back another document's text, and a
// tab shown in both panes is one document edited from two places.

import type * as Monaco from 'monaco-editor';

type Api = typeof Monaco;
type Model = Monaco.editor.ITextModel;

const models = new Map<string, Model>();
/** Models whose text the page itself is replacing; their change events are not user edits. */
const replacing = new Set<Model>();
/**
 * The text each model was last seen to hold, and the model's version then. The tab state echoes
 * back the very string an edit reported, so comparing with it first spares reading a large model
 * on every key press. `exact` marks a text read from the model or built from its changes; a text
 * handed to the model may differ from what it stores (line ends, a byte order mark).
 */
interface SeenText {
  text: string;
  version: number;
  exact: boolean;
}
const seenTexts = new WeakMap<Model, SeenText>();

function noteText(model: Model, text: string, exact: boolean): void {
  seenTexts.set(model, { text, version: model.getVersionId(), exact });
}

function uriFor(api: Api, tabId: string): Monaco.Uri {
  return api.Uri.from({ scheme: 'inmemory', authority: 'tab', path: `/${encodeURIComponent(tabId)}` });
}

/** The tab's model, made from its text and language the first time the tab is shown. */
export function modelForTab(api: Api, tabId: string, text: string, language: string): Model {
  let model = models.get(tabId);
  if (!model || model.isDisposed()) {
    model = api.editor.createModel(text, language, uriFor(api, tabId));
    models.set(tabId, model);
    noteText(model, text, false);
  }
  return model;
}

/**
 * Puts text into a model as one undoable step, the way a user's paste would be undone. The
 * change is not reported as an edit by any editor showing the model.
 */
export function replaceModelText(model: Model, text: string): void {
  replacing.add(model);
  try {
    model.pushStackElement();
    model.pushEditOperations([], [{ range: model.getFullModelRange(), text }], () => null);
    model.pushStackElement();
  } finally {
    replacing.delete(model);
  }
  noteText(model, text, false);
}

/** Whether the model holds something other than the text. */
export function modelTextDiffers(model: Model, text: string): boolean {
  const seen = seenTexts.get(model);
  if (seen?.text === text && seen.version === model.getVersionId()) return false;
  const actual = model.getValue();
  noteText(model, actual, true);
  return actual !== text;
}

/**
 * The model's whole text after a change of its content. Reading a large model costs a frame's
 * worth of time, so where the text before the change is known exactly, the change is applied to
 * it instead (the event lists its pieces from the end of the text to the start). Anything that
 * does not fit (a reset, a change of line ends, line ends the model would store differently, a
 * length other than the model's) is read from the model.
 */
export function textAfterChange(model: Model, change: Monaco.editor.IModelContentChangedEvent): string {
  const version = model.getVersionId();
  const seen = seenTexts.get(model);
  // A model shown in both panes reports each change to both editors.
  if (seen?.exact && seen.version === version) return seen.text;
  let text: string | undefined;
  if (seen?.exact && seen.version === version - 1 && change.versionId === version && appliesAsGiven(model, change)) {
    text = seen.text;
    for (const { rangeOffset, rangeLength, text: inserted } of change.changes)
      text = text.slice(0, rangeOffset) + inserted + text.slice(rangeOffset + rangeLength);
    if (text.length !== model.getValueLength()) text = undefined;
  }
  text ??= model.getValue();
  noteText(model, text, true);
  return text;
}

function appliesAsGiven(model: Model, change: Monaco.editor.IModelContentChangedEvent): boolean {
  if (change.isFlush || change.isEolChange) return false;
  // A lone carriage return would be stored as a line feed of the same length.
  return model.getEOL() !== '\n' || change.changes.every(({ text }) => !text.includes('\r'));
}

/** True while the page, not the user, is changing the model's text. */
export function isBeingReplaced(model: Model | null): boolean {
  return model !== null && replacing.has(model);
}

/** Frees the models of tabs that are no longer open. */
export function releaseClosedTabModels(openTabIds: Iterable<string>): void {
  const open = new Set(openTabIds);
  for (const [tabId, model] of models) {
    if (open.has(tabId)) continue;
    models.delete(tabId);
    model.dispose();
  }
}
