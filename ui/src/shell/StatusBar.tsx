import { languageDisplayName } from '../editor/languages';
import { formatCount, formatFileSize } from '../editor/textStats';
import type { TextCounts } from '../editor/useTabTextCounts';

export interface StatusBarProps {
  line: number;
  column: number;
  language: string;
  encoding: string;
  eol: string;
  /** UTF-16 code units of the document. */
  fileSize?: number;
  /** Of the document's text; counted by the caller, which knows when the text changed. */
  counts: TextCounts;
  selectionLength: number;
  fontSize: number;
  showMinimap: boolean;
  onZoomIn: () => void;
  onZoomOut: () => void;
  onToggleMinimap: () => void;
}

export function StatusBar({
  line,
  column,
  language,
  encoding,
  eol,
  fileSize,
  counts,
  selectionLength,
  fontSize,
  showMinimap,
  onZoomIn,
  onZoomOut,
  onToggleMinimap,
}: StatusBarProps) {
  return (
    <div className="status-bar">
      <div className="status-left">
        <div className="status-item" title="Language">
          {languageDisplayName(language)}
        </div>
        <div className="status-item" title="Line Ending">
          {eol}
        </div>
        <div className="status-item" title="Encoding">
          {encoding}
        </div>
        {fileSize !== undefined && fileSize > 0 && (
          <div className="status-item" title="File Size">
            {formatFileSize(fileSize)}
          </div>
        )}
        <div
          className="status-item status-clickable"
          title={showMinimap ? 'Hide Minimap' : 'Show Minimap'}
          onClick={onToggleMinimap}
        >
          {showMinimap ? '🗺️ Minimap' : '🗺️ Off'}
        </div>
      </div>
      <div className="status-right">
        <div className="status-item" title="Line and Column">
          Ln {line}, Col {column}
        </div>
        {counts.chars > 0 && (
          <div className="status-item" title="Character and Word Count">
            {formatCount(counts.chars)} chars, {formatCount(counts.words)} words
          </div>
        )}
        {selectionLength > 0 && (
          <div className="status-item status-selection" title="Selection Length">
            {formatCount(selectionLength)} selected
          </div>
        )}
        <div className="status-item status-zoom" title="Font Size (Click to adjust)">
          <button className="status-zoom-btn" title="Decrease font size" onClick={onZoomOut}>
            −
          </button>
          <span className="status-zoom-value">🔍 {fontSize}</span>
          <button className="status-zoom-btn" title="Increase font size" onClick={onZoomIn}>
            +
          </button>
        </div>
      </div>
    </div>
  );
}
