import type { EditorSettings, Tab } from '../types';
import { EditorPanel, type CodeEditor } from './EditorPanel';

export interface TabEditorProps {
  tab: Tab;
  settings: EditorSettings;
  onChange: (text: string) => void;
  onCursorChange: (line: number, column: number) => void;
  onEditorReady?: (editor: CodeEditor) => void;
}

/** An editor panel for one tab, shaped by the page settings. */
export function TabEditor({ tab, settings, onChange, onCursorChange, onEditorReady }: TabEditorProps) {
  return (
    <EditorPanel
      tabId={tab.id}
      content={tab.content}
      language={tab.language}
      isReadOnly={tab.isReadOnly}
      cursorLine={tab.cursorLine}
      cursorColumn={tab.cursorColumn}
      editorTheme={settings.editorTheme}
      fontSize={settings.fontSize}
      fontFamily={settings.fontFamily}
      wordWrap={settings.wordWrap}
      showMinimap={settings.showMinimap}
      enableColumnSelection={settings.enableColumnSelection}
      onChange={onChange}
      onCursorChange={onCursorChange}
      onEditorReady={onEditorReady}
    />
  );
}
