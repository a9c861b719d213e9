// The code editor as a React component, made straight from the page's editor API.
//
// It is made in a layout effect, in its visible box, so the first frame that shows the panel already
// holds the editor: a general-purpose wrapper spends a frame or more on each of its steps (a loading
// text, the API's arrival, the editor's creation in a hidden box, its hand-over) and lays the editor
// out twice.

import type * as Monaco from 'monaco-editor';
import { useLayoutEffect, useRef } from 'react';
import { monaco, type EditorApi } from './monacoApi';

export type CodeEditor = Monaco.editor.IStandaloneCodeEditor;

export interface MonacoEditorProps {
  theme: string;
  options: Monaco.editor.IEditorOptions;
  /** Just before the editor is made, with what its services must know first. */
  beforeMount?: (api: EditorApi) => void;
  /** Once, right after the editor is made; it holds no text model yet. */
  onMount: (editor: CodeEditor, api: EditorApi) => void;
}

export function MonacoEditor({ theme, options, beforeMount, onMount }: MonacoEditorProps) {
  const box = useRef<HTMLDivElement>(null);
  const editorRef = useRef<CodeEditor | null>(null);
  // The creation reads the first render's values; later ones reach the editor through the effects above it.
  const first = useRef({ theme, options, beforeMount, onMount });

  // Later options and themes; declared before the creation, so the first render's are not applied twice.
  useLayoutEffect(() => {
    editorRef.current?.updateOptions(options);
  }, [options]);

  useLayoutEffect(() => {
    if (editorRef.current) monaco.editor.setTheme(theme);
  }, [theme]);

  useLayoutEffect(() => {
    const { theme, options, beforeMount, onMount } = first.current;
    beforeMount?.(monaco);
    const editor = monaco.editor.create(box.current!, { ...options, theme, model: null });
    editorRef.current = editor;
    onMount(editor, monaco);
    return () => {
      editorRef.current = null;
      editor.dispose();
    };
  }, []);

  return <div ref={box} className="code-editor" />;
}
