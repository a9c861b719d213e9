import { useMemo } from 'react';
import { languageDisplayName } from '../languages';
import { formatCount, formatFileSize, textStats } from '../utils/textStats';

export interface StatusBarProps {
  line: number;
  column: number;
  language: string;
  encoding: string;
  eol: string;
  /** UTF-16 code units of the document. */
  fileSize?: number;
  content: string;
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
  content,
  selectionLength,
  fontSize,
  showMinimap,
  onZoomIn,
  onZoomOut,
  onToggleMinimap,
}: StatusBarProps) {
  // Counting walks the whole text: once per change of the text, not on every caret move.
  const stats = useMemo(() => textStats(content, selectionLength), [content, selectionLength]);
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
        {content !== '' && (
          <div className="status-item" title="Character and Word Count">
            {formatCount(stats.chars)} chars, {formatCount(stats.words)} words
          </div>
        )}
        {stats.selectedChars !== undefined && (
          <div className="status-item status-selection" title="Selection Length">
            {formatCount(stats.selectedChars)} selected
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
