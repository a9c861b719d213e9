import { useState } from 'react';
import { DEFAULT_SETTINGS } from '../settings';
import type { EditorSettings } from '../types';
import { effectiveAutosaveDelay, effectiveFontSize, wholeNumberOr } from '../utils/settingValues';
import { Modal } from './Modal';
import { EDITOR_THEMES, FONT_FAMILIES } from './settingsChoices';

export interface SettingsDialogProps {
  isOpen: boolean;
  onClose: () => void;
  settings: EditorSettings;
  onSave: (values: Partial<EditorSettings>) => void | Promise<void>;
}

type SettingsTab = 'editor' | 'files' | 'advanced';

const TABS: ReadonlyArray<{ id: SettingsTab; label: string }> = [
  { id: 'editor', label: '⚙️ Editor' },
  { id: 'files', label: '📁 Files' },
  { id: 'advanced', label: '🔧 Advanced' },
];

/** The dialog's working copies; the two numbers are held as typed and read when saved. */
interface Draft {
  theme: string;
  editorTheme: string;
  fontFamily: string;
  fontSize: string;
  wordWrap: boolean;
  showMinimap: boolean;
  enableColumnSelection: boolean;
  autosave: string;
  autosaveDelay: string;
}

function draftOf(settings: EditorSettings): Draft {
  return {
    theme: settings.theme,
    editorTheme: settings.editorTheme,
    fontFamily: settings.fontFamily,
    fontSize: String(effectiveFontSize(settings.fontSize)),
    wordWrap: settings.wordWrap,
    showMinimap: settings.showMinimap,
    enableColumnSelection: settings.enableColumnSelection ?? false,
    autosave: settings.autosave,
    autosaveDelay: String(effectiveAutosaveDelay(settings.autosaveDelay)),
  };
}

function valuesOf(draft: Draft): Partial<EditorSettings> {
  return {
    ...draft,
    fontSize: wholeNumberOr(draft.fontSize, DEFAULT_SETTINGS.fontSize),
    autosaveDelay: wholeNumberOr(draft.autosaveDelay, DEFAULT_SETTINGS.autosaveDelay),
  };
}

export function SettingsDialog({ isOpen, onClose, settings, onSave }: SettingsDialogProps) {
  const [tab, setTab] = useState<SettingsTab>('editor');
  const [draft, setDraft] = useState(() => draftOf(settings));
  // Any change of the stored record, from anywhere, replaces the working copies.
  const [copiedFrom, setCopiedFrom] = useState(settings);
  if (copiedFrom !== settings) {
    setCopiedFrom(settings);
    setDraft(draftOf(settings));
  }

  if (!isOpen) return null;

  const change = <K extends keyof Draft>(key: K, value: Draft[K]) => setDraft((current) => ({ ...current, [key]: value }));
  const save = () => {
    void onSave(valuesOf(draft));
    onClose();
  };

  return (
    <Modal className="settings-modal" title={<h3>Settings</h3>} closeGlyph="×" onClose={onClose} closeOnEscape>
      <div className="settings-tabs">
        {TABS.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            className={id === tab ? 'settings-tab active' : 'settings-tab'}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>
      <div className="modal-body">
        <div className="settings-tab-content" key={tab}>
          {tab === 'editor' && (
            <>
              <div className="settings-group">
                <label className="settings-label" htmlFor="settings-theme">
                  Theme
                </label>
                <select
                  id="settings-theme"
                  className="settings-select"
                  value={draft.theme}
                  onChange={(event) => change('theme', event.target.value)}
                >
                  <option value="light">Light</option>
                  <option value="dark">Dark</option>
                </select>
              </div>
              <div className="settings-group">
                <label className="settings-label" htmlFor="settings-editor-theme">
                  Editor Theme
                </label>
                <select
                  id="settings-editor-theme"
                  className="settings-select"
                  value={draft.editorTheme}
                  onChange={(event) => change('editorTheme', event.target.value)}
                >
                  {EDITOR_THEMES.map(({ value, label }) => (
                    <option key={value} value={value}>
                      {label}
                    </option>
                  ))}
                </select>
              </div>
              <div className="settings-group">
                <label className="settings-label" htmlFor="settings-font-family">
                  Font Family
                </label>
                <select
                  id="settings-font-family"
                  className="settings-select"
                  value={draft.fontFamily}
                  onChange={(event) => change('fontFamily', event.target.value)}
                >
                  {FONT_FAMILIES.map((font) => (
                    <option key={font} value={font}>
                      {font}
                    </option>
                  ))}
                </select>
              </div>
              <div className="settings-group">
                <label className="settings-label" htmlFor="settings-font-size">
                  Font Size
                </label>
                <input
                  id="settings-font-size"
                  type="number"
                  className="settings-input"
                  min="8"
                  max="32"
                  value={draft.fontSize}
                  onChange={(event) => change('fontSize', event.target.value)}
                />
              </div>
              <Checkbox label="Enable Word Wrap" checked={draft.wordWrap} onChange={(value) => change('wordWrap', value)} />
              <Checkbox label="Show Minimap" checked={draft.showMinimap} onChange={(value) => change('showMinimap', value)} />
              <Checkbox
                label="Enable Column Selection (Alt+Shift+Drag)"
                checked={draft.enableColumnSelection}
                onChange={(value) => change('enableColumnSelection', value)}
              />
            </>
          )}
          {tab === 'files' && (
            <>
              <div className="settings-group">
                <label className="settings-label" htmlFor="settings-autosave">
                  Autosave
                </label>
                <select
                  id="settings-autosave"
                  className="settings-select"
                  value={draft.autosave}
                  onChange={(event) => change('autosave', event.target.value)}
                >
                  <option value="off">Off</option>
                  <option value="afterDelay">After Delay</option>
                  <option value="onFocusChange">On Focus Change</option>
                </select>
              </div>
              {draft.autosave === 'afterDelay' && (
                <div className="settings-group">
                  <label className="settings-label" htmlFor="settings-autosave-delay">
                    Autosave Delay (milliseconds)
                  </label>
                  <input
                    id="settings-autosave-delay"
                    type="number"
                    className="settings-input"
                    min="500"
                    max="10000"
                    step="500"
                    value={draft.autosaveDelay}
                    onChange={(event) => change('autosaveDelay', event.target.value)}
                  />
                </div>
              )}
              <div className="settings-info">
                <p>
                  <strong>Default Encoding:</strong> UTF-8
                </p>
                <p>
                  <strong>Default Line Ending:</strong> LF (Unix)
                </p>
              </div>
            </>
          )}
          {tab === 'advanced' && (
            <>
              <div className="settings-info">
                <h4>Performance</h4>
                <p>• Large file warning: 1 MB</p>
                <p>• Maximum file size: 10 MB</p>
                <p>• File watcher interval: 2 seconds</p>
              </div>
              <div className="settings-info">
                <h4>Keybindings</h4>
                <p>Customize keyboard shortcuts in View → Keyboard Shortcuts</p>
              </div>
              <div className="settings-info">
                <h4>About</h4>
                <p>
                  <strong>Qorvex Editor</strong>
                </p>
                <p>A modern, lightweight text editor</p>
              </div>
            </>
          )}
        </div>
      </div>
      <div className="modal-footer">
        <button type="button" className="modal-button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="modal-button primary" onClick={save}>
          Save
        </button>
      </div>
    </Modal>
  );
}

function Checkbox({ label, checked, onChange }: { label: string; checked: boolean; onChange: (value: boolean) => void }) {
  return (
    <div className="settings-group">
      <label className="settings-checkbox">
        <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
        {label}
      </label>
    </div>
  );
}
