// A small stand-in for the editor component and its namespace, enough to watch what a panel
// asks of them in jsdom (the real editor needs layout and canvas that jsdom lacks).

import { useLayoutEffect, useRef } from 'react';

type Listener<T> = (event: T) => void;
interface Position {
  lineNumber: number;
  column: number;
}

/** Line and column (1-based) of an offset into a text whose lines end in line feeds. */
function positionAt(text: string, offset: number) {
  const before = text.slice(0, offset);
  const lineStart = before.lastIndexOf('\n') + 1;
  return { lineNumber: before.split('\n').length, column: offset - lineStart + 1 };
}

/** A step of the undo history that spans models, as the page pushes one. */
interface FakeStep {
  resources: readonly unknown[];
  undo(): void;
  redo(): void;
}

/**
 * The editor's undo history for steps that span models: each model's past and future of such
 * steps. A step is undone or redone only while it is the latest of every model it spans; a
 * model's own edit leaves nothing of its future, as in the editor.
 */
export class FakeUndoHistory {
  private past = new Map<string, FakeStep[]>();
  private future = new Map<string, FakeStep[]>();
  private stack(of: Map<string, FakeStep[]>, uri: unknown) {
    const key = String(uri);
    if (!of.has(key)) of.set(key, []);
    return of.get(key)!;
  }
  pushElement(step: FakeStep) {
    for (const uri of step.resources) {
      this.stack(this.past, uri).push(step);
      this.future.set(String(uri), []);
    }
  }
  removeElements(uri: unknown) {
    this.past.delete(String(uri));
    this.future.delete(String(uri));
  }
  /** Ctrl+Z in an editor showing the model of `uri`, as far as spanning steps go. */
  undo(uri: unknown) {
    this.move(uri, this.past, this.future)?.undo();
  }
  redo(uri: unknown) {
    this.move(uri, this.future, this.past)?.redo();
  }
  editMade(uri: unknown) {
    this.future.delete(String(uri));
  }
  private move(uri: unknown, from: Map<string, FakeStep[]>, to: Map<string, FakeStep[]>) {
    const step = this.stack(from, uri).at(-1);
    if (!step || step.resources.some((other) => this.stack(from, other).at(-1) !== step)) return undefined;
    for (const other of step.resources) this.stack(to, other).push(this.stack(from, other).pop()!);
    return step;
  }
}
let undoHistory = new FakeUndoHistory();

/** The editor's limits for a text it treats as large, decided as a model is made. */
const LARGE_LENGTH = 20 * 1024 * 1024;
const LARGE_LINES = 300_000;
let modelsMade = 0;

export class FakeModel {
  /** Every text this model has held, in order: proof of what an undo could bring back. */
  history: string[];
  disposed = false;
  versionId = 1;
  readonly id = `$model${++modelsMade}`;
  /** How often the whole text was read: what a key press must not cost. */
  wholeTextReads = 0;
  private readonly large: boolean;
  private contentListeners: Listener<unknown>[] = [];
  private disposeListeners: (() => void)[] = [];
  constructor(
    public value: string,
    public languageId: string,
    public uri: unknown,
  ) {
    this.history = [value];
    this.large = value.length > LARGE_LENGTH || value.split(/\r\n|\r|\n/).length > LARGE_LINES;
  }
  isTooLargeForTokenization() {
    return this.large;
  }
  onWillDispose(listener: () => void) {
    this.disposeListeners.push(listener);
    return { dispose: () => (this.disposeListeners = this.disposeListeners.filter((l) => l !== listener)) };
  }
  getValue() {
    this.wholeTextReads++;
    return this.value;
  }
  getLineCount() {
    return this.value.split('\n').length;
  }
  getLineContent(lineNumber: number) {
    return this.value.split('\n')[lineNumber - 1];
  }
  onDidChangeContent(listener: Listener<unknown>) {
    this.contentListeners.push(listener);
    return { dispose: () => (this.contentListeners = this.contentListeners.filter((l) => l !== listener)) };
  }
  getValueLength() {
    return this.value.length;
  }
  getVersionId() {
    return this.versionId;
  }
  getEOL() {
    return '\n';
  }
  getLanguageId() {
    return this.languageId;
  }
  getFullModelRange() {
    return { startLineNumber: 1, startColumn: 1, endLineNumber: 1, endColumn: 1 };
  }
  pushStackElement() {}
  pushEditOperations(_selections: unknown, edits: { text: string }[]) {
    this.setText(edits[0].text);
    return null;
  }
  isDisposed() {
    return this.disposed;
  }
  dispose() {
    for (const listener of this.disposeListeners) listener();
    this.disposed = true;
  }
  /**
   * Changes the text and tells the model's listeners and every editor that shows it. The change
   * is reported as the editor reports a key press: only the part that differs.
   */
  setText(text: string) {
    const old = this.value;
    let start = 0;
    while (start < old.length && start < text.length && old[start] === text[start]) start++;
    let end = 0;
    while (end < old.length - start && end < text.length - start && old[old.length - 1 - end] === text[text.length - 1 - end]) end++;
    const from = positionAt(old, start);
    const to = positionAt(old, old.length - end);
    const change = {
      range: { startLineNumber: from.lineNumber, startColumn: from.column, endLineNumber: to.lineNumber, endColumn: to.column },
      rangeOffset: start,
      rangeLength: old.length - end - start,
      text: text.slice(start, text.length - end),
    };
    this.value = text;
    this.versionId++;
    this.history.push(text);
    undoHistory.editMade(this.uri);
    const event = { changes: [change], versionId: this.versionId, isFlush: false, isEolChange: false };
    for (const listener of this.contentListeners) listener(event);
    for (const editor of FakeEditor.all) if (editor.model === this) editor.emitContent(event);
  }
}

export class FakeEditor {
  static all: FakeEditor[] = [];
  model: FakeModel | null;
  position: Position = { lineNumber: 1, column: 1 };
  revealedLines: number[] = [];
  triggered: string[] = [];
  focused = false;
  disposed = false;
  /** Where typing lands, like the real editor's hidden text area; focusing the editor focuses it. */
  input: HTMLElement | null = null;
  private cursorListeners: Listener<{ position: Position }>[] = [];
  private contentListeners: Listener<unknown>[] = [];
  private disposeListeners: (() => void)[] = [];

  constructor(model: FakeModel | null) {
    this.model = model;
    FakeEditor.all.push(this);
  }
  getModel() {
    return this.model;
  }
  /** Like the real editor, a new model puts the caret at its start and says so. */
  setModel(model: FakeModel) {
    this.model = model;
    this.moveCaret({ lineNumber: 1, column: 1 });
  }
  getPosition() {
    return this.position;
  }
  /** Like the real editor, a place beyond the text becomes the nearest place in it. */
  setPosition(position: Position) {
    if (!this.model) return this.moveCaret(position);
    const lines = this.model.value.split('\n');
    const lineNumber = Math.min(Math.max(position.lineNumber, 1), lines.length);
    const lastColumn = lines[lineNumber - 1].length + 1;
    const column = position.lineNumber > lines.length ? lastColumn : Math.min(Math.max(position.column, 1), lastColumn);
    this.moveCaret({ lineNumber, column });
  }
  saveViewState() {
    return { position: this.position };
  }
  restoreViewState(state: { position: Position }) {
    this.moveCaret(state.position);
  }
  revealLineInCenterIfOutsideViewport(line: number) {
    this.revealedLines.push(line);
  }
  onDidChangeCursorPosition(listener: Listener<{ position: Position }>) {
    this.cursorListeners.push(listener);
    return { dispose: () => (this.cursorListeners = this.cursorListeners.filter((l) => l !== listener)) };
  }
  onDidChangeModelContent(listener: Listener<unknown>) {
    this.contentListeners.push(listener);
  }
  onDidDispose(listener: () => void) {
    this.disposeListeners.push(listener);
  }
  /** Typing here goes through `type`, never through key events. */
  onKeyDown(_listener: () => void) {
    return { dispose: () => {} };
  }
  focus() {
    this.focused = true;
    this.input?.focus();
  }
  /** Whether keys pressed now would go into this editor's text. */
  hasTextFocus() {
    return this.input !== null && document.activeElement === this.input;
  }
  trigger(_source: string, handlerId: string) {
    this.triggered.push(handlerId);
  }
  dispose() {
    this.disposed = true;
    FakeEditor.all = FakeEditor.all.filter((editor) => editor !== this);
    for (const listener of this.disposeListeners) listener();
  }
  /** What a user's typing does: new text, then the caret after it. */
  type(text: string, caret: Position) {
    this.model!.setText(text);
    this.moveCaret(caret);
  }
  moveCaret(position: Position) {
    const changed = position.lineNumber !== this.position.lineNumber || position.column !== this.position.column;
    this.position = position;
    if (changed) for (const listener of this.cursorListeners) listener({ position });
  }
  emitContent(event: unknown) {
    for (const listener of this.contentListeners) listener(event);
  }
}

export const fakeApi = {
  models: [] as FakeModel[],
  undoHistory: () => undoHistory,
  theme: '',
  options: {} as Record<string, unknown>,
  editor: {
    createModel(text: string, language: string, uri?: unknown) {
      const model = new FakeModel(text, language, uri);
      fakeApi.models.push(model);
      return model;
    },
    setModelLanguage(model: FakeModel, language: string) {
      model.languageId = language;
    },
  },
  Uri: {
    from: (components: { scheme: string; authority: string; path: string }) => ({
      ...components,
      toString: () => `${components.scheme}://${components.authority}${components.path}`,
    }),
  },
};

export function resetFakeMonaco() {
  FakeEditor.all = [];
  undoHistory = new FakeUndoHistory();
  fakeApi.models = [];
  fakeApi.theme = '';
  fakeApi.options = {};
}

interface FakeEditorComponentProps {
  theme?: string;
  options?: Record<string, unknown>;
  beforeMount?: (api: unknown) => void;
  onMount?: (editor: unknown, api: unknown) => void;
}

/** Stands in for the editor component: makes one editor, without a text model, and hands it over. */
export function FakeEditorComponent({ theme, options, beforeMount, onMount }: FakeEditorComponentProps) {
  const editor = useRef<FakeEditor | null>(null);
  const input = useRef<HTMLTextAreaElement>(null);
  useLayoutEffect(() => {
    beforeMount?.(fakeApi);
    editor.current = new FakeEditor(null);
    editor.current.input = input.current;
    onMount?.(editor.current, fakeApi);
    return () => editor.current?.dispose();
    // Created once, like the real component.
  }, []);
  fakeApi.theme = theme ?? '';
  fakeApi.options = options ?? {};
  return (
    <div data-testid="monaco">
      <textarea ref={input} aria-label="Editor text" />
    </div>
  );
}

/** The editor set-up as the page tests take it: no language services, every text under its own language. */
export const fakeMonacoSetup = {
  configureLanguageServices: () => {},
  editorLanguageFor: (_api: unknown, language: string) => language,
};
