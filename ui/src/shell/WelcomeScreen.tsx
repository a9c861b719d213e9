export interface WelcomeScreenProps {
  onNewFile: () => void;
  onOpenFile: () => void;
  onOpenFolder: () => void;
}

interface ShortcutHint {
  description: string;
  key: string;
  key2: string;
  key3?: string;
}

// The same caps on every platform.
const SHORTCUT_HINTS: ShortcutHint[] = [
  { description: 'New File', key: '⌘', key2: 'N' },
  { description: 'Open File', key: '⌘', key2: 'O' },
  { description: 'Save File', key: '⌘', key2: 'S' },
  { description: 'Find', key: '⌘', key2: 'F' },
  { description: 'Find & Replace', key: '⌘', key2: 'H' },
  { description: 'Go to Line', key: '⌘', key2: 'G' },
  { description: 'Command Palette', key: '⌘', key2: '⇧', key3: 'P' },
  { description: 'Toggle Sidebar', key: '⌘', key2: 'B' },
];

const GLYPH_KEYS = new Set(['⌘', '⇧']);

function KeyCap({ text }: { text: string }) {
  return <span className={GLYPH_KEYS.has(text) ? 'welcome-key icon' : 'welcome-key'}>{text}</span>;
}

export function WelcomeScreen({ onNewFile, onOpenFile, onOpenFolder }: WelcomeScreenProps) {
  const actions = [
    { icon: '📄', title: 'New File', subtitle: 'Create a new text document', onClick: onNewFile },
    { icon: '📂', title: 'Open File', subtitle: 'Open a file from your computer', onClick: onOpenFile },
    { icon: '📁', title: 'Open Folder', subtitle: 'Open a workspace directory', onClick: onOpenFolder },
  ];
  return (
    <div className="welcome-screen">
      <div className="welcome-container">
        <div className="welcome-header">
          <h1 className="welcome-title">QORVEX Editor</h1>
          <p className="welcome-subtitle">A modern, lightweight text editor</p>
        </div>
        <div className="welcome-content">
          <div className="welcome-actions">
            {actions.map(({ icon, title, subtitle, onClick }) => (
              <button key={title} className="welcome-action-btn" onClick={onClick}>
                <span className="welcome-action-icon">{icon}</span>
                <span className="welcome-action-text">
                  <span className="welcome-action-title">{title}</span>
                  <span className="welcome-action-subtitle">{subtitle}</span>
                </span>
              </button>
            ))}
          </div>
          <div className="welcome-shortcuts-section">
            <div className="welcome-shortcuts">
              {SHORTCUT_HINTS.map(({ description, key, key2, key3 }) => (
                <div key={description} className="welcome-shortcut">
                  <span className="welcome-shortcut-desc">{description}</span>
                  <span className="welcome-shortcut-keys">
                    <KeyCap text={key} />
                    <KeyCap text={key2} />
                    {key3 && <KeyCap text={key3} />}
                  </span>
                </div>
              ))}
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}
