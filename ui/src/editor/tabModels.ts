// One text model per open tab, shared by every panel that shows the tab. Each model keeps its
// own undo history, so undo in one document never brings back another document's text, and a
// tab shown in both panes is one document edited from two places.
//
// A model is named after its document (inmemory://tab/<tab id>/<file name>): the script
// language service decides from the name's ending whether a text holds JSX (.tsx, .jsx) or
// declarations only (.d.ts). The tab id keeps two documents of the same name apart, and a number
// between them two models of one tab (a text replaced by one of another scale, below).
//
// While the user types, the model alone holds the text: a key press copies, compares and counts
// nothing of the whole document. The tab's record keeps the text it was last given (opened,
// reloaded, replaced by a tool); whatever needs the text as edited asks `currentTabText`.

import type * as Monaco from 'monaco-editor';
import { fileName } from '../common/paths';
import type { LineEnding, Tab } from '../records/tab';
import type { EditorApi } from './monacoApi';
import { textStats } from './textStats';
import { WordTally } from './wordTally';

type Api = EditorApi;
type Model = Monaco.editor.ITextModel;

const models = new Map<string, Model>();
/** The editor namespace the models were made with; a tool's text reaches a model without one at hand. */
let modelsApi: Api | null = null;
/** Models made so far, which numbers the second and later model of a tab under the same name. */
let modelsMade = 0;
/** The document name each model was made under; a model's name cannot change. */
const modelNames = new WeakMap<Model, string>();
/**
 * Models whose text the page itself is replacing, or that it is putting into editors in place of
 * a renamed one; their change events and caret moves are not the user's.
 */
const replacing = new Set<Model>();

/**
 * The whole text a model was last given, and the model's version right after. Until the model
 * changes again this text is the document's exact text: the model may store it differently
 * (line ends made uniform, a byte order mark taken off), and saving must not rewrite what the
 * user never touched.
 */
interface GivenText {
  text: string;
  version: number;
}
const givenTexts = new WeakMap<Model, GivenText>();
/** The model's own text, read at most once per version. */
const readTexts = new WeakMap<Model, { text: string; version: number }>();
const tallies = new WeakMap<Model, WordTally>();
/** The longest one slice of a long text's word count keeps the page from the user's input. */
const COUNT_SLICE_MS = 8;
/** Tallies with a slice of counting already waiting. */
const slicesDue = new WeakSet<WordTally>();

type Listener = () => void;
const textListeners = new Map<string, Set<Listener>>();
const replacedListeners = new Set<(model: Model) => void>();
const renamedListeners = new Set<(from: Model, to: Model) => void>();

function notifyText(tabId: string): void {
  for (const listener of textListeners.get(tabId) ?? []) listener();
}

function uriFor(api: Api, tabId: string, name: string, number?: number): Monaco.Uri {
  // The URI escapes whatever in the name a path may not hold as it stands.
  const folder = number === undefined ? '' : `/${number}`;
  return api.Uri.from({ scheme: 'inmemory', authority: 'tab', path: `/${encodeURIComponent(tabId)}${folder}/${name}` });
}

/**
 * The name a tab's model ends in: the file's own name, or an untitled tab's title. A name
 * that is no file name (empty, "." or "..") becomes "untitled".
 */
export function documentName(tab: Pick<Tab, 'path' | 'title'>): string {
  const name = fileName(tab.path ?? tab.title);
  return name === '' || name === '.' || name === '..' ? 'untitled' : name;
}

function liveModel(tabId: string): Model | undefined {
  const model = models.get(tabId);
  return model && !model.isDisposed() ? model : undefined;
}

/** Whether the model has changed since it was last given a whole text. */
function editedSinceGiven(model: Model): boolean {
  return givenTexts.get(model)?.version !== model.getVersionId();
}

function modelText(model: Model): string {
  const version = model.getVersionId();
  const read = readTexts.get(model);
  if (read?.version === version) return read.text;
  const text = model.getValue();
  readTexts.set(model, { text, version });
  return text;
}

/**
 * The tab's model under the tab's document name, made from its text and language the first
 * time the tab is shown. A tab whose name changed (saved under a new name, renamed) gets a new
 * model with the text as it stands, which every editor showing the old one takes in its place.
 */
export function modelForTab(api: Api, tabId: string, name: string, text: string, language: string): Model {
  const model = liveModel(tabId);
  if (!model) return createTabModel(api, tabId, name, text, language);
  if (modelNames.get(model) === name) return model;
  return renameModel(api, tabId, model, name);
}

function createTabModel(api: Api, tabId: string, name: string, text: string, language: string, number?: number): Model {
  modelsApi = api;
  modelsMade++;
  const model = api.editor.createModel(text, language, uriFor(api, tabId, name, number));
  models.set(tabId, model);
  modelNames.set(model, name);
  givenTexts.set(model, { text, version: model.getVersionId() });
  model.onDidChangeContent((change) => {
    // A text read before the change is of no more use; it would only hold memory.
    readTexts.delete(model);
    // A new edit of the text an undo brought back leaves nothing to redo.
    if (!change.isUndoing && !change.isRedoing && standbys.get(tabId)?.for === 'redo' && models.get(tabId) === model) dropStandby(tabId);
    const tally = tallies.get(model);
    if (tally) {
      tally.apply(model, change);
      if (!tally.complete) countInSlices(tabId, model, tally);
    }
    notifyText(tabId);
  });
  notifyText(tabId);
  return model;
}

/**
 * A model's name is fixed, so a new name means a new model holding the document's current text.
 * Its undo history starts there: the editor offers no way to carry an undo stack from one model
 * to another, and a rename or Save As is where the user's document became another file.
 */
function renameModel(api: Api, tabId: string, from: Model, name: string): Model {
  // The text exactly as it was given stays the document's text until the next edit.
  const text = editedSinceGiven(from) ? modelText(from) : givenTexts.get(from)!.text;
  // The undo history starts anew here, so a model kept for undoing a replacement has no use.
  dropStandby(tabId);
  const to = createTabModel(api, tabId, name, text, from.getLanguageId());
  replacing.add(to);
  try {
    for (const listener of renamedListeners) listener(from, to);
  } finally {
    replacing.delete(to);
  }
  from.dispose();
  return to;
}

/**
 * The tab's text as the user sees it now: the editor's text once the user has edited it, else
 * the text the tab was last given. The one place the page reads a document's text from; the
 * first read after an edit costs one copy of the text, later reads of the same state nothing.
 */
export function currentTabText(tab: Pick<Tab, 'id' | 'content'>): string {
  const model = liveModel(tab.id);
  if (!model) return tab.content;
  return editedSinceGiven(model) ? modelText(model) : givenTexts.get(model)!.text;
}

/** Changes whenever the tab's editor text does, also to another model of the tab; null while the tab has no editor model. */
export function tabTextVersion(tabId: string): string | null {
  const model = liveModel(tabId);
  return model ? `${model.id}:${model.getVersionId()}` : null;
}

/** The line-ending label of the tab's current text, without reading the text where it can. */
export function currentTabLineEnding(tab: Pick<Tab, 'id' | 'content' | 'eol'>): LineEnding {
  const model = liveModel(tab.id);
  if (!model || !editedSinceGiven(model)) return tab.eol;
  // The model stores one kind of line end throughout.
  return model.getEOL() === '\r\n' && model.getLineCount() > 1 ? 'CRLF' : 'LF';
}

/** Length in UTF-16 code units and the word count of the tab's current text. */
export function currentTabCounts(tab: Pick<Tab, 'id' | 'content'>): { chars: number; words: number } {
  const model = liveModel(tab.id);
  if (!model) {
    const { chars, words } = textStats(tab.content);
    return { chars, words };
  }
  let tally = tallies.get(model);
  if (!tally) {
    tally = WordTally.uncounted(model);
    tallies.set(model, tally);
    // A text of usual length is counted here and now; a long one in slices, its count growing.
    if (!tally.countFor(model, COUNT_SLICE_MS)) countInSlices(tab.id, model, tally);
  }
  // Making line ends uniform changes no word, but it may change the length.
  const chars = editedSinceGiven(model) ? model.getValueLength() : givenTexts.get(model)!.text.length;
  return { chars, words: tally.words };
}

/** Counts the rest of the tally a slice at a time, telling the tab's listeners after each slice. */
function countInSlices(tabId: string, model: Model, tally: WordTally): void {
  if (slicesDue.has(tally)) return;
  slicesDue.add(tally);
  const slice = () => {
    if (model.isDisposed() || tallies.get(model) !== tally) return void slicesDue.delete(tally);
    tally.countFor(model, COUNT_SLICE_MS);
    if (tally.complete) slicesDue.delete(tally);
    else setTimeout(slice, 0);
    notifyText(tabId);
  };
  setTimeout(slice, 0);
}

/**
 * Calls the listener after every change of the tab's text in its editor, and as a long text's
 * word count grows; returns the unsubscribe.
 */
export function subscribeTabText(tabId: string, listener: Listener): () => void {
  let listeners = textListeners.get(tabId);
  if (!listeners) textListeners.set(tabId, (listeners = new Set()));
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0 && textListeners.get(tabId) === listeners) textListeners.delete(tabId);
  };
}

/** Calls the listener with each model whose whole text the page has just replaced. */
export function onModelTextReplaced(listener: (model: Model) => void): () => void {
  replacedListeners.add(listener);
  return () => replacedListeners.delete(listener);
}

/** Calls the listener with each model replaced by a model of a new name, before the old one goes. */
export function onModelRenamed(listener: (from: Model, to: Model) => void): () => void {
  renamedListeners.add(listener);
  return () => renamedListeners.delete(listener);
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
  for (const listener of replacedListeners) listener(model);
}

/**
 * A new whole text for the tab (reloaded from disk, rewritten by a tool). Its editor model, if
 * it has one, takes it at once, whether or not a panel shows the tab; one with the same text
 * keeps its undo history untouched.
 */
export function replaceTabText(tabId: string, text: string): void {
  const model = liveModel(tabId);
  if (!model) return;
  let holder = model;
  if (holdsText(model, text)) {
    // Nothing changes.
  } else if (outgrowsModel(model, text)) holder = replaceWithLargerModel(tabId, model, text);
  else replaceModelText(model, text);
  givenTexts.set(holder, { text, version: holder.getVersionId() });
}

// The editor decides once, as it makes a model, whether the text is too large to colour, match
// brackets in, fold and lay out line by line, and it keeps that decision for the model's life.
// A text that grows past its limits within a model (a one-line document of megabytes formatted
// into hundreds of thousands of lines) would get all of that, at a cost of gigabytes and of
// tens of seconds of work. Such a text gets a model of its own, as if opened; the model it
// replaces stays aside for the undo, and undo and redo move the tab between the two.

/** The editor's limits for a text it treats as large, as it applies them to a new model. */
const LARGE_TEXT_LENGTH = 20 * 1024 * 1024;
const LARGE_TEXT_LINES = 300_000;

/** The model's own record of that decision, which its published interface leaves out. */
type DecidingModel = Model & { isTooLargeForTokenization(): boolean };

/** Whether a model made from `text` would be treated as large where `model` is not. */
function outgrowsModel(model: Model, text: string): boolean {
  if ((model as DecidingModel).isTooLargeForTokenization() || text.length < LARGE_TEXT_LINES) return false;
  return text.length > LARGE_TEXT_LENGTH || lineBreaksAbove(text, LARGE_TEXT_LINES - 1);
}

/** Whether the text holds more than `limit` line breaks (CR LF, a lone CR or LF each one). */
function lineBreaksAbove(text: string, limit: number): boolean {
  let breaks = 0;
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    if (code !== 10 && code !== 13) continue;
    if (code === 13 && text.charCodeAt(at + 1) === 10) at++;
    if (++breaks > limit) return true;
  }
  return false;
}

/** The model a tab's replacement set aside, and whether it stands for the undo or the redo. */
interface Standby {
  model: Model;
  for: 'undo' | 'redo';
}
const standbys = new Map<string, Standby>();
const swappedListeners = new Set<(from: Model, to: Model) => void>();

function dropStandby(tabId: string): void {
  const standby = standbys.get(tabId);
  if (!standby) return;
  standbys.delete(tabId);
  // Disposing the model takes its undo history, and the step that led to it, with it.
  standby.model.dispose();
}

function replaceWithLargerModel(tabId: string, from: Model, text: string): Model {
  const api = modelsApi!;
  // One model aside at most: whatever stood aside before cannot be reached past this step.
  dropStandby(tabId);
  // An edit still open would take the next typing in `from` into it, past this step.
  from.pushStackElement();
  const to = createTabModel(api, tabId, modelNames.get(from)!, text, from.getLanguageId(), modelsMade);
  standbys.set(tabId, { model: from, for: 'undo' });
  // The model aside is the one extra copy of the old text; a copy read from it would be a second.
  readTexts.delete(from);
  // One step in the histories of both models, undone from the new one and redone from the old.
  // Whichever model goes first takes the step with it, so that the other cannot reach it.
  const history = api.undoHistory();
  for (const model of [from, to]) model.onWillDispose(() => history.removeElements(model.uri));
  history.pushElement({
    type: 1,
    resources: [from.uri, to.uri],
    label: 'Replace text',
    code: 'qorvex.replaceText',
    undo: () => swapModels(tabId, to, from, 'redo'),
    redo: () => swapModels(tabId, from, to, 'undo'),
  });
  replacing.add(to);
  try {
    for (const listener of renamedListeners) listener(from, to);
  } finally {
    replacing.delete(to);
  }
  for (const listener of replacedListeners) listener(to);
  return to;
}

/** Makes `to` the tab's model again, `from` the one aside; every editor showing `from` follows. */
function swapModels(tabId: string, from: Model, to: Model, standsFor: Standby['for']): void {
  if (from.isDisposed() || to.isDisposed()) return;
  models.set(tabId, to);
  standbys.set(tabId, { model: from, for: standsFor });
  readTexts.delete(from);
  replacing.add(to);
  try {
    for (const listener of swappedListeners) listener(from, to);
  } finally {
    replacing.delete(to);
  }
  notifyText(tabId);
}

/**
 * Calls the listener when an undo or redo gives a tab back the other of its two models (a
 * replacement by a text of another scale, undone or redone): the user's edit of the tab.
 */
export function onModelSwapped(listener: (from: Model, to: Model) => void): () => void {
  swappedListeners.add(listener);
  return () => swappedListeners.delete(listener);
}

/** Whether the model's text is `text`; a text of another length is told apart without a copy of the model's. */
function holdsText(model: Model, text: string): boolean {
  return model.getValueLength() === text.length && modelText(model) === text;
}

type Editor = Monaco.editor.ICodeEditor;
const caretSharers = new Set<Editor>();

/**
 * Moves the caret of every other editor showing the same model whenever the user moves this
 * editor's caret, as two panes on one tab share it. Returns the function that stops it.
 */
export function shareCaret(editor: Editor): () => void {
  caretSharers.add(editor);
  const listening = editor.onDidChangeCursorPosition(({ position }) => {
    const model = editor.getModel();
    if (!model || isBeingReplaced(model)) return;
    for (const other of caretSharers) {
      if (other === editor || other.getModel() !== model) continue;
      const at = other.getPosition();
      if (at?.lineNumber === position.lineNumber && at.column === position.column) continue;
      other.setPosition(position);
      other.revealLineInCenterIfOutsideViewport(position.lineNumber);
    }
  });
  return () => {
    caretSharers.delete(editor);
    listening.dispose();
  };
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
    dropStandby(tabId);
    model.dispose();
  }
}
