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
 * The text each model was last seen to hold. The tab state echoes back the very string an edit
 * reported, so comparing with it first spares reading a large model on every key press.
 */
const seenTexts = new WeakMap<Model, string>();

function uriFor(api: Api, tabId: string): Monaco.Uri {
  return api.Uri.from({ scheme: 'inmemory', authority: 'tab', path: `/${encodeURIComponent(tabId)}` });
}

/** The tab's model, made from its text and language the first time the tab is shown. */
export function modelForTab(api: Api, tabId: string, text: string, language: string): Model {
  let model = models.get(tabId);
  if (!model || model.isDisposed()) {
    model = api.editor.createModel(text, language, uriFor(api, tabId));
    models.set(tabId, model);
    seenTexts.set(model, text);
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
  seenTexts.set(model, text);
}

/** Whether the model holds something other than the text. */
export function modelTextDiffers(model: Model, text: string): boolean {
  if (seenTexts.get(model) === text) return false;
  const actual = model.getValue();
  seenTexts.set(model, actual);
  return actual !== text;
}

/** Records the text an editor read from the model after an edit. */
export function noteModelText(model: Model, text: string): void {
  seenTexts.set(model, text);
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
