import type { EditorSettings } from '../records/settings';
import type { Tab } from '../records/tab';
import type { CodeEditor } from './EditorPanel';
import { useEditorPanel } from './loadEditorPanel';
import { documentName } from './tabModels';

export interface TabEditorProps {
  tab: Tab;
  settings: EditorSettings;
  onChange: () => void;
  onCursorChange: (line: number, column: number) => void;
  onEditorReady?: (editor: CodeEditor) => void;
}

/** An editor panel for one tab, shaped by the page settings. */
export function TabEditor({ tab, settings, onChange, onCursorChange, onEditorReady }: TabEditorProps) {
  const EditorPanel = useEditorPanel();
  if (!EditorPanel) return null;
  return (
    <EditorPanel
      tabId={tab.id}
      documentName={documentName(tab)}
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
