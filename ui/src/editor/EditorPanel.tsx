import type * as Monaco from 'monaco-editor';
import { useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import type { EditorApi } from './monacoApi';
import { MonacoEditor, type CodeEditor } from './MonacoEditor';
import { configureLanguageServices, editorLanguageFor } from './monacoSetup';
import { isBeingReplaced, modelForTab, onModelRenamed, onModelSwapped, onModelTextReplaced, shareCaret } from './tabModels';
import { glideOnlyWhenKeysRest } from './glideOnlyWhenKeysRest';

export type { CodeEditor };
type Api = EditorApi;

export interface EditorPanelProps {
  /** The tab shown; each tab has its own text model and undo history. */
  tabId: string;
  /** The name the tab's model ends in (`documentName`); a new name gives the tab a new model. */
  documentName: string;
  /** The text a tab's model starts from when the tab is first shown; later texts reach the model directly. */
  content: string;
  language: string;
  editorTheme: string;
  fontSize: number;
  fontFamily: string;
  wordWrap: boolean;
  showMinimap: boolean;
  isReadOnly: boolean;
  enableColumnSelection?: boolean;
  cursorLine: number;
  cursorColumn: number;
  /** After each edit made in the editor; the text itself is read only when needed (`currentTabText`). */
  onChange: () => void;
  onCursorChange: (line: number, column: number) => void;
  onEditorReady?: (editor: CodeEditor) => void;
}

/**
 * One editor showing one tab at a time. Edits and caret moves made in the editor are reported;
 * language and caret that arrive through the props, and whole texts given to the tab's model,
 * are applied without being reported back as edits.
 */
export function EditorPanel(props: EditorPanelProps) {
  const {
    tabId,
    documentName,
    language,
    editorTheme,
    fontSize,
    fontFamily,
    wordWrap,
    showMinimap,
    isReadOnly,
    enableColumnSelection,
    cursorLine,
    cursorColumn,
  } = props;

  // Reports always go to the tab shown by the latest render, never to the one shown at creation.
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });

  const editorRef = useRef<CodeEditor | null>(null);
  const apiRef = useRef<Api | null>(null);
  // Set while the panel itself moves the caret to show another tab; those moves are not the user's.
  const switchingTabs = useRef(false);
  const shownTabId = useRef<string | null>(null);
  const shownName = useRef<string | null>(null);
  // The caret this editor last took from its tab or reported to it. A different caret in the
  // props was set from outside (Go to Line), and the editor follows it. The tab's caret is not
  // rendered at every key press, so the props alone cannot tell that it changed.
  const knownCaret = useRef({ line: 0, column: 0 });

  const options = useMemo<Monaco.editor.IStandaloneEditorConstructionOptions>(
    () => ({
      fontSize,
      fontFamily,
      wordWrap: wordWrap ? 'on' : 'off',
      readOnly: isReadOnly,
      lineNumbers: 'on',
      minimap: { enabled: showMinimap },
      scrollBeyondLastLine: false,
      automaticLayout: true,
      renderLineHighlight: 'all',
      cursorBlinking: 'smooth',
      smoothScrolling: true,
      contextmenu: true,
      selectOnLineNumbers: true,
      roundedSelection: false,
      fixedOverflowWidgets: true,
      padding: { top: 10, bottom: 10 },
      columnSelection: enableColumnSelection ?? false,
    }),
    [fontSize, fontFamily, wordWrap, isReadOnly, showMinimap, enableColumnSelection],
  );

  /** Shows the latest props' tab in the editor, its text and caret as the tab holds them. */
  function showTab(editor: CodeEditor, api: Api, reveal: boolean) {
    const tab = latest.current;
    const language = editorLanguageFor(api, tab.language, tab.content.length);
    const model = modelForTab(api, tab.tabId, tab.documentName, tab.content, language);
    switchingTabs.current = true;
    shownTabId.current = tab.tabId;
    shownName.current = tab.documentName;
    knownCaret.current = { line: tab.cursorLine, column: tab.cursorColumn };
    try {
      editor.setModel(model);
      api.editor.setModelLanguage(model, editorLanguageFor(api, tab.language, model.getValueLength()));
      editor.setPosition({ lineNumber: tab.cursorLine, column: tab.cursorColumn });
    } finally {
      switchingTabs.current = false;
    }
    takeEditorsCaret(editor);
    if (reveal) editor.revealLineInCenterIfOutsideViewport(knownCaret.current.line);
  }

  /** Puts the caret where the tab keeps it, without scrolling. */
  function placeCaret(editor: CodeEditor, line: number, column: number) {
    knownCaret.current = { line, column };
    editor.setPosition({ lineNumber: line, column });
    takeEditorsCaret(editor);
  }

  /**
   * A place beyond the text (a caret restored into a file that has since become shorter) is
   * moved by the editor to the nearest place there is, and such a move may go unreported: the
   * tab takes the place the caret really has.
   */
  function takeEditorsCaret(editor: CodeEditor) {
    const at = editor.getPosition();
    const known = knownCaret.current;
    if (!at || (at.lineNumber === known.line && at.column === known.column)) return;
    knownCaret.current = { line: at.lineNumber, column: at.column };
    latest.current.onCursorChange(at.lineNumber, at.column);
  }

  function handleMount(editor: CodeEditor, api: Api) {
    editorRef.current = editor;
    apiRef.current = api;
    showTab(editor, api, false);

    editor.onDidChangeCursorPosition((event) => {
      if (switchingTabs.current || isBeingReplaced(editor.getModel())) return;
      const { lineNumber, column } = event.position;
      knownCaret.current = { line: lineNumber, column };
      latest.current.onCursorChange(lineNumber, column);
    });
    // Another pane on the same tab moves its caret with this one.
    editor.onDidDispose(shareCaret(editor));
    editor.onDidChangeModelContent(() => {
      if (isBeingReplaced(editor.getModel())) return;
      latest.current.onChange();
    });
    // A replaced text leaves the caret wherever it fell; put it back where the tab keeps it.
    const stopFollowingReplacements = onModelTextReplaced((model) => {
      if (editor.getModel() === model) placeCaret(editor, latest.current.cursorLine, latest.current.cursorColumn);
    });
    editor.onDidDispose(stopFollowingReplacements);
    // The same document under a new name: the caret, selection and scrolling stay as they are.
    const stopFollowingRenames = onModelRenamed((from, to) => {
      if (editor.getModel() !== from) return;
      const view = editor.saveViewState();
      editor.setModel(to);
      if (view) editor.restoreViewState(view);
    });
    editor.onDidDispose(stopFollowingRenames);
    // Undo or redo gave the tab back its other model: the user's edit, the caret where the tab keeps it.
    const stopFollowingSwaps = onModelSwapped((from, to) => {
      if (editor.getModel() !== from) return;
      editor.setModel(to);
      placeCaret(editor, latest.current.cursorLine, latest.current.cursorColumn);
      editor.revealLineInCenterIfOutsideViewport(knownCaret.current.line);
      latest.current.onChange();
    });
    editor.onDidDispose(stopFollowingSwaps);
    editor.onDidDispose(glideOnlyWhenKeysRest(editor));
    latest.current.onEditorReady?.(editor);
    editor.focus();
  }

  // Before the browser paints and before any key press can come between: a caret the user
  // has just moved must never be taken back to an older one.
  useLayoutEffect(() => {
    const editor = editorRef.current;
    const api = apiRef.current;
    if (!editor || !api) return;
    if (shownTabId.current !== tabId) return showTab(editor, api, true);
    if (shownName.current !== documentName) {
      shownName.current = documentName;
      // Every editor on the tab, this one too, takes the renamed model through `onModelRenamed`.
      modelForTab(api, tabId, documentName, props.content, editorLanguageFor(api, language, props.content.length));
    }
    const known = knownCaret.current;
    if (known.line === cursorLine && known.column === cursorColumn) return;
    knownCaret.current = { line: cursorLine, column: cursorColumn };
    const position = editor.getPosition();
    if (!position || (position.lineNumber === cursorLine && position.column === cursorColumn)) return;
    placeCaret(editor, cursorLine, cursorColumn);
    editor.revealLineInCenterIfOutsideViewport(knownCaret.current.line);
  });

  useEffect(() => {
    const model = editorRef.current?.getModel();
    const api = apiRef.current;
    if (model && api) api.editor.setModelLanguage(model, editorLanguageFor(api, language, model.getValueLength()));
  }, [language]);

  return (
    <div className="editor-panel">
      <MonacoEditor
        theme={editorTheme}
        options={options}
        beforeMount={configureLanguageServices}
        onMount={handleMount}
      />
    </div>
  );
}
