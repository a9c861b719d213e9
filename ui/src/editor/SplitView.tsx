import type { EditorSettings } from '../records/settings';
import type { Tab } from '../records/tab';
import type { CodeEditor } from './EditorPanel';
import { TabEditor } from './TabEditor';

export interface SplitViewProps {
  leftTab: Tab;
  rightTab: Tab | null;
  settings: EditorSettings;
  onLeftChange: () => void;
  onRightChange: () => void;
  onLeftCursorChange: (line: number, column: number) => void;
  onRightCursorChange: (line: number, column: number) => void;
  onLeftEditorReady?: (editor: CodeEditor) => void;
  onRightEditorReady?: (editor: CodeEditor) => void;
}

/** Two editors side by side; the right one only while it has a tab to show. */
export function SplitView({
  leftTab,
  rightTab,
  settings,
  onLeftChange,
  onRightChange,
  onLeftCursorChange,
  onRightCursorChange,
  onLeftEditorReady,
  onRightEditorReady,
}: SplitViewProps) {
  return (
    <div className="split-view">
      <div className="split-pane split-pane-left">
        <TabEditor
          tab={leftTab}
          settings={settings}
          onChange={onLeftChange}
          onCursorChange={onLeftCursorChange}
          onEditorReady={onLeftEditorReady}
        />
      </div>
      {rightTab && (
        <>
          <div className="split-divider" />
          <div className="split-pane split-pane-right">
            <TabEditor
              tab={rightTab}
              settings={settings}
              onChange={onRightChange}
              onCursorChange={onRightCursorChange}
              onEditorReady={onRightEditorReady}
            />
          </div>
        </>
      )}
    </div>
  );
}
