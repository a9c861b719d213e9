import { render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { FakeEditor, fakeApi, resetFakeMonaco, type FakeModel } from '../test/fakeMonaco';
import { EditorPanel, type EditorPanelProps } from './EditorPanel';
import { currentTabText, releaseClosedTabModels, replaceTabText } from './tabModels';

vi.mock('./MonacoEditor', async () => ({ MonacoEditor: (await import('../test/fakeMonaco')).FakeEditorComponent }));
vi.mock('./monacoSetup', () => ({
  configureLanguageServices: () => {},
  // Long texts are shown under a stand-in of their language: here, anything over 1,000 characters.
  editorLanguageFor: (_api: unknown, language: string, length: number) => (length > 1000 ? `${language} (long)` : language),
}));

function panelProps(fields: Partial<EditorPanelProps> = {}): EditorPanelProps {
  return {
    tabId: 'a',
    documentName: 'notes.txt',
    content: 'alpha',
    language: 'plaintext',
    editorTheme: 'vs-dark',
    fontSize: 14,
    fontFamily: 'Consolas',
    wordWrap: false,
    showMinimap: false,
    isReadOnly: false,
    cursorLine: 1,
    cursorColumn: 1,
    onChange: vi.fn(),
    onCursorChange: vi.fn(),
    ...fields,
  };
}

function showPanel(fields: Partial<EditorPanelProps> = {}) {
  const props = panelProps(fields);
  const view = render(<EditorPanel {...props} />);
  const editor = FakeEditor.all[FakeEditor.all.length - 1];
  const show = (next: Partial<EditorPanelProps>) => {
    Object.assign(props, next);
    view.rerender(<EditorPanel {...props} />);
  };
  return { props, editor, show, view };
}

const model = (editor: FakeEditor) => editor.getModel() as FakeModel;
/** A text of 600 lines, short enough to keep its language; line 500 has room for a caret in column 4. */
const LONG_TEXT = `${'\n'.repeat(499)}line 500${'\n'.repeat(100)}`;

beforeEach(resetFakeMonaco);
afterEach(() => releaseClosedTabModels([]));

describe('creating the editor', () => {
  test('shows the tab, places its caret without scrolling, hands the editor over and focuses it', () => {
    const onEditorReady = vi.fn();
    const { editor, props } = showPanel({ content: LONG_TEXT, language: 'json', cursorLine: 500, cursorColumn: 3, onEditorReady });
    expect(model(editor).getValue()).toBe(LONG_TEXT);
    expect(model(editor).getLanguageId()).toBe('json');
    expect(editor.position).toEqual({ lineNumber: 500, column: 3 });
    expect(editor.revealedLines).toEqual([]);
    expect(onEditorReady).toHaveBeenCalledWith(editor);
    expect(editor.focused).toBe(true);
    expect(props.onCursorChange).not.toHaveBeenCalled();
    expect(props.onChange).not.toHaveBeenCalled();
  });

  test('passes the options of the settings', () => {
    showPanel({ fontSize: 20, wordWrap: true, isReadOnly: true, showMinimap: true, enableColumnSelection: undefined });
    expect(fakeApi.options).toMatchObject({
      fontSize: 20,
      wordWrap: 'on',
      readOnly: true,
      minimap: { enabled: true },
      columnSelection: false,
      automaticLayout: true,
      padding: { top: 10, bottom: 10 },
    });
    expect(fakeApi.theme).toBe('vs-dark');
  });
});

test('a long text is shown under the stand-in of its language, also after the language changes', () => {
  const { editor, show } = showPanel({ content: 'x'.repeat(1001), language: 'javascript' });
  expect(editor.getModel()!.languageId).toBe('javascript (long)');
  show({ language: 'typescript' });
  expect(editor.getModel()!.languageId).toBe('typescript (long)');
  show({ tabId: 'b', content: 'short', language: 'typescript' });
  expect(editor.getModel()!.languageId).toBe('typescript');
});

describe('edits', () => {
  test("typing reports each edit and the caret to the latest callbacks; the tab's text is the editor's", () => {
    const { editor, show } = showPanel();
    const onChange = vi.fn();
    const onCursorChange = vi.fn();
    show({ onChange, onCursorChange });
    editor.type('alphabet', { lineNumber: 1, column: 9 });
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onCursorChange).toHaveBeenCalledWith(1, 9);
    expect(currentTabText({ id: 'a', content: 'alpha' })).toBe('alphabet');
  });

  test.each([false, true])('a new text for the tab is applied but never reported (read-only %s)', (isReadOnly) => {
    const { editor, props } = showPanel({ isReadOnly, cursorLine: 1, cursorColumn: 3 });
    editor.moveCaret({ lineNumber: 1, column: 5 });
    replaceTabText('a', 'reloaded from disk');
    expect(model(editor).getValue()).toBe('reloaded from disk');
    expect(props.onChange).not.toHaveBeenCalled();
    // The caret goes back to where the tab keeps it.
    expect(editor.position).toEqual({ lineNumber: 1, column: 3 });
  });

  test('the echo of an edit through the tab state leaves the editor alone', () => {
    const { editor, show } = showPanel();
    editor.type('alphab', { lineNumber: 1, column: 7 });
    const heldBefore = model(editor).history.length;
    show({ content: 'alphab', cursorLine: 1, cursorColumn: 7 });
    expect(model(editor).history.length).toBe(heldBefore);
  });
});

describe('the caret follows the tab', () => {
  test('a new stored position moves the caret and scrolls it into view', () => {
    const { editor, show } = showPanel({ content: LONG_TEXT });
    show({ cursorLine: 120, cursorColumn: 1 });
    expect(editor.position).toEqual({ lineNumber: 120, column: 1 });
    expect(editor.revealedLines).toEqual([120]);
  });

  test("a caret set from outside to where the tab's record last showed it still moves the editor", () => {
    // The user's caret moves are not rendered back; Go to Line then names the line shown before.
    const { editor, show } = showPanel({ cursorLine: 1, cursorColumn: 1 });
    editor.moveCaret({ lineNumber: 5, column: 3 });
    show({ cursorLine: 1, cursorColumn: 1 });
    expect(editor.position).toEqual({ lineNumber: 1, column: 1 });
    expect(editor.revealedLines).toEqual([1]);
  });

  test('a render that brings the caret the user made leaves the editor where it is', () => {
    const { editor, show } = showPanel({ cursorLine: 1, cursorColumn: 1 });
    editor.moveCaret({ lineNumber: 5, column: 3 });
    editor.moveCaret({ lineNumber: 5, column: 4 });
    show({ cursorLine: 5, cursorColumn: 4 });
    expect(editor.position).toEqual({ lineNumber: 5, column: 4 });
    expect(editor.revealedLines).toEqual([]);
  });

  test('typing on is never pulled back, and a move from outside is followed even to a place reported before', () => {
    const { editor, show } = showPanel({ content: 'alpha', cursorLine: 1, cursorColumn: 1 });
    editor.type('Aalpha', { lineNumber: 1, column: 2 });
    editor.type('ABalpha', { lineNumber: 1, column: 3 });
    // A render brings the tab's caret as it is now: the caret of the last key.
    show({ content: 'ABalpha', cursorLine: 1, cursorColumn: 3 });
    expect(editor.position).toEqual({ lineNumber: 1, column: 3 });
    // A move the editor did not report is still followed, also back to a place it reported before.
    show({ cursorLine: 1, cursorColumn: 2 });
    expect(editor.position).toEqual({ lineNumber: 1, column: 2 });
    expect(editor.revealedLines).toEqual([1]);
  });

  test('the position the editor already has is not applied again', () => {
    const { editor, show } = showPanel();
    editor.moveCaret({ lineNumber: 4, column: 2 });
    show({ cursorLine: 4, cursorColumn: 2 });
    expect(editor.revealedLines).toEqual([]);
  });
});

describe('switching tabs in one panel', () => {
  test("shows the other tab's text and caret and reports nothing for either tab", () => {
    const { editor, props, show } = showPanel({ tabId: 'a', content: 'alpha\nbeta', cursorLine: 2, cursorColumn: 2 });
    show({ tabId: 'b', content: LONG_TEXT, language: 'markdown', cursorLine: 500, cursorColumn: 4 });
    expect(model(editor).getValue()).toBe(LONG_TEXT);
    expect(model(editor).getLanguageId()).toBe('markdown');
    expect(editor.position).toEqual({ lineNumber: 500, column: 4 });
    expect(editor.revealedLines).toEqual([500]);
    expect(props.onChange).not.toHaveBeenCalled();
    expect(props.onCursorChange).not.toHaveBeenCalled();
  });

  test("each tab keeps its own model, so undo can never bring another tab's text", () => {
    const { editor, show } = showPanel({ tabId: 'a', content: 'alpha' });
    const modelA = model(editor);
    show({ tabId: 'b', content: 'beta' });
    const modelB = model(editor);
    show({ tabId: 'a', content: 'alpha' });
    expect(model(editor)).toBe(modelA);
    expect(modelA).not.toBe(modelB);
    expect(modelA.history).not.toContain('beta');
    expect(modelB.history).not.toContain('alpha');
  });

  test('a tab whose text changed while it was not shown gets its new text', () => {
    const { editor, props, show } = showPanel({ tabId: 'a', content: 'alpha' });
    show({ tabId: 'b', content: 'beta' });
    replaceTabText('a', 'alpha, formatted');
    expect(model(editor).getValue()).toBe('beta');
    show({ tabId: 'a', content: 'alpha, formatted' });
    expect(model(editor).getValue()).toBe('alpha, formatted');
    expect(props.onChange).not.toHaveBeenCalled();
  });
});

test('a text replaced by one the editor treats as large: every panel on the tab shows it, and follows its undo and redo as edits', () => {
  const left = showPanel({ tabId: 'json', content: '[1,1]', cursorLine: 1, cursorColumn: 3 });
  const right = showPanel({ tabId: 'json', content: '[1,1]', cursorLine: 1, cursorColumn: 3 });
  const first = model(left.editor);
  const large = `[\n${'  1,\n'.repeat(300_000)}]`;
  replaceTabText('json', large);
  const formatted = model(left.editor);
  expect(formatted).not.toBe(first);
  expect(model(right.editor)).toBe(formatted);
  expect(left.editor.position).toEqual({ lineNumber: 1, column: 2 });
  // The tool's own replacement is no edit of the user's.
  expect(left.props.onChange).not.toHaveBeenCalled();

  fakeApi.undoHistory().undo(formatted.uri);
  expect(model(left.editor)).toBe(first);
  expect(model(right.editor)).toBe(first);
  expect(currentTabText({ id: 'json', content: large })).toBe('[1,1]');
  expect(left.editor.position).toEqual({ lineNumber: 1, column: 3 });
  expect(left.props.onChange).toHaveBeenCalledTimes(1);
  expect(right.props.onChange).toHaveBeenCalledTimes(1);

  fakeApi.undoHistory().redo(first.uri);
  expect(model(left.editor)).toBe(formatted);
  expect(left.props.onChange).toHaveBeenCalledTimes(2);
});

test('two panels on the same tab share its document', () => {
  const left = showPanel({ tabId: 'same', content: 'shared' });
  const right = showPanel({ tabId: 'same', content: 'shared' });
  expect(model(right.editor)).toBe(model(left.editor));
  right.editor.type('shared, edited', { lineNumber: 1, column: 15 });
  expect(model(left.editor).getValue()).toBe('shared, edited');
});

test('two panels on the same tab share its caret; a panel on another tab keeps its own', () => {
  const left = showPanel({ tabId: 'same', content: 'one\ntwo' });
  const right = showPanel({ tabId: 'same', content: 'one\ntwo' });
  const other = showPanel({ tabId: 'other', content: 'three' });
  right.editor.moveCaret({ lineNumber: 2, column: 2 });
  expect(left.editor.position).toEqual({ lineNumber: 2, column: 2 });
  expect(left.editor.revealedLines).toEqual([2]);
  expect(other.editor.position).toEqual({ lineNumber: 1, column: 1 });
  left.editor.moveCaret({ lineNumber: 1, column: 3 });
  expect(right.editor.position).toEqual({ lineNumber: 1, column: 3 });
});

test("a closed tab's model is freed; open tabs keep theirs", () => {
  const { editor, show } = showPanel({ tabId: 'a' });
  const modelA = model(editor);
  show({ tabId: 'b', content: 'beta' });
  releaseClosedTabModels(['b']);
  expect(modelA.disposed).toBe(true);
  expect(model(editor).disposed).toBe(false);
});

describe('a caret beyond the end of the text', () => {
  // Two lines, the second empty: the last place there is, is line 2, column 1.
  const TWO_LINES = 'first line\n';

  test('restored when the editor is made: the tab takes the place the caret really has', () => {
    const { editor, props } = showPanel({ content: TWO_LINES, cursorLine: 5, cursorColumn: 40 });
    expect(editor.position).toEqual({ lineNumber: 2, column: 1 });
    expect(props.onCursorChange).toHaveBeenLastCalledWith(2, 1);
    expect(props.onChange).not.toHaveBeenCalled();
  });

  test('kept by a tab shown in place of another: that tab takes it, the other keeps its own', () => {
    const onCursorChange = vi.fn();
    const { editor, show } = showPanel({ tabId: 'a', content: 'alpha', onCursorChange });
    const onSecondCursorChange = vi.fn();
    show({ tabId: 'b', content: TWO_LINES, cursorLine: 5, cursorColumn: 40, onCursorChange: onSecondCursorChange });
    expect(editor.position).toEqual({ lineNumber: 2, column: 1 });
    expect(editor.revealedLines).toEqual([2]);
    expect(onSecondCursorChange).toHaveBeenCalledWith(2, 1);
    expect(onCursorChange).not.toHaveBeenCalled();
  });

  test('asked for while the caret already stands at the end: the tab still takes the end', () => {
    const { editor, props, show } = showPanel({ content: TWO_LINES });
    editor.moveCaret({ lineNumber: 2, column: 1 });
    vi.mocked(props.onCursorChange).mockClear();
    show({ cursorLine: 9, cursorColumn: 1 });
    expect(editor.position).toEqual({ lineNumber: 2, column: 1 });
    expect(props.onCursorChange).toHaveBeenCalledWith(2, 1);
  });

  test('a caret inside the text is not reported back', () => {
    const { props } = showPanel({ content: TWO_LINES, cursorLine: 1, cursorColumn: 6 });
    expect(props.onCursorChange).not.toHaveBeenCalled();
  });
});

describe('a tab saved under a new name or renamed', () => {
  test('both panes on it take the model of the new name, the caret and text kept, nothing reported', () => {
    const left = showPanel({ tabId: 'same', documentName: 'Untitled-1', content: 'one\ntwo' });
    const right = showPanel({ tabId: 'same', documentName: 'Untitled-1', content: 'one\ntwo' });
    const before = model(left.editor);
    right.editor.type('one\ntwo!', { lineNumber: 2, column: 5 });
    for (const pane of [left, right]) {
      vi.mocked(pane.props.onChange).mockClear();
      vi.mocked(pane.props.onCursorChange).mockClear();
    }

    left.show({ documentName: 'App.tsx', language: 'typescript', cursorLine: 2, cursorColumn: 5 });
    right.show({ documentName: 'App.tsx', language: 'typescript', cursorLine: 2, cursorColumn: 5 });

    const after = model(left.editor);
    expect(String(after.uri)).toBe('inmemory://tab/same/App.tsx');
    expect(model(right.editor)).toBe(after);
    expect(after.getValue()).toBe('one\ntwo!');
    expect(after.getLanguageId()).toBe('typescript');
    expect(before.disposed).toBe(true);
    expect(left.editor.position).toEqual({ lineNumber: 2, column: 5 });
    expect(right.editor.position).toEqual({ lineNumber: 2, column: 5 });
    for (const pane of [left, right]) {
      expect(pane.props.onChange).not.toHaveBeenCalled();
      expect(pane.props.onCursorChange).not.toHaveBeenCalled();
    }
    // Typing goes on in the new model.
    right.editor.type('one\ntwo!?', { lineNumber: 2, column: 6 });
    expect(right.props.onChange).toHaveBeenCalledTimes(1);
    expect(currentTabText({ id: 'same', content: 'one\ntwo' })).toBe('one\ntwo!?');
  });

  test('a tab renamed while another is shown is shown under its new name with its edits', () => {
    const { editor, show } = showPanel({ tabId: 'a', documentName: 'old.ts', content: 'alpha' });
    editor.type('alpha, edited', { lineNumber: 1, column: 14 });
    show({ tabId: 'b', documentName: 'b.txt', content: 'beta' });
    show({ tabId: 'a', documentName: 'new.tsx', content: 'alpha' });
    expect(String(model(editor).uri)).toBe('inmemory://tab/a/new.tsx');
    expect(model(editor).getValue()).toBe('alpha, edited');
  });
});
