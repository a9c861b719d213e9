import { useState } from 'react';

export interface ExternalChangePromptProps {
  tabId: string;
  fileName: string;
  onReload: () => unknown;
  onIgnore: () => unknown;
}

/** Tells the user that another program changed the active tab's file. */
export function ExternalChangePrompt({ tabId, fileName, onReload, onIgnore }: ExternalChangePromptProps) {
  const [hidden, setHidden] = useState(false);
  const [shownFor, setShownFor] = useState(tabId);
  if (shownFor !== tabId) {
    setShownFor(tabId);
    setHidden(false);
  }
  if (hidden) return null;

  const reload = () => {
    setHidden(true);
    // A reload that fails leaves the file unread: the question stands.
    Promise.resolve()
      .then(onReload)
      .catch(() => setHidden(false));
  };
  const ignore = () => {
    setHidden(true);
    onIgnore();
  };

  return (
    <div className="external-change-prompt">
      <div className="external-change-content">
        <span className="external-change-icon">⚠️</span>
        <span className="external-change-message">
          <strong>{fileName}</strong> has been modified externally.
        </span>
        <div className="external-change-actions">
          <button type="button" className="external-change-btn external-change-btn-primary" onClick={reload}>
            Reload
          </button>
          <button type="button" className="external-change-btn" onClick={ignore}>
            Ignore
          </button>
        </div>
      </div>
    </div>
  );
}
