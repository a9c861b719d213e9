import { useState } from 'react';
import { Modal } from '../dialogs/Modal';
import { DEFAULT_SETTINGS, type EditorSettings } from '../records/settings';
import { AUTOSAVE_MODES, EDITOR_THEMES, FONT_FAMILIES, THEMES, type Choice } from './settingsChoices';
import { effectiveAutosaveDelay, effectiveFontSize, wholeNumberOr } from './settingValues';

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
    <Modal
      className="settings-modal"
      title={<h3>Settings</h3>}
      closeGlyph="×"
      onClose={onClose}
      closeOnEscape
      focusFirstControl
    >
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
              <SelectField
                id="settings-theme"
                label="Theme"
                choices={THEMES}
                value={draft.theme}
                onChange={(value) => change('theme', value)}
              />
              <SelectField
                id="settings-editor-theme"
                label="Editor Theme"
                choices={EDITOR_THEMES}
                value={draft.editorTheme}
                onChange={(value) => change('editorTheme', value)}
              />
              <SelectField
                id="settings-font-family"
                label="Font Family"
                choices={FONT_FAMILIES}
                value={draft.fontFamily}
                onChange={(value) => change('fontFamily', value)}
              />
              <NumberField
                id="settings-font-size"
                label="Font Size"
                min="8"
                max="32"
                value={draft.fontSize}
                onChange={(value) => change('fontSize', value)}
              />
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
              <SelectField
                id="settings-autosave"
                label="Autosave"
                choices={AUTOSAVE_MODES}
                value={draft.autosave}
                onChange={(value) => change('autosave', value)}
              />
              {draft.autosave === 'afterDelay' && (
                <NumberField
                  id="settings-autosave-delay"
                  label="Autosave Delay (milliseconds)"
                  min="500"
                  max="10000"
                  step="500"
                  value={draft.autosaveDelay}
                  onChange={(value) => change('autosaveDelay', value)}
                />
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

interface FieldProps {
  id: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
}

function SelectField({ id, label, choices, value, onChange }: FieldProps & { choices: readonly Choice[] }) {
  return (
    <div className="settings-group">
      <label className="settings-label" htmlFor={id}>
        {label}
      </label>
      <select id={id} className="settings-select" value={value} onChange={(event) => onChange(event.target.value)}>
        {choices.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
    </div>
  );
}

/** Held as typed: the dialog reads the number when it saves. */
function NumberField({ id, label, value, onChange, ...bounds }: FieldProps & { min: string; max: string; step?: string }) {
  return (
    <div className="settings-group">
      <label className="settings-label" htmlFor={id}>
        {label}
      </label>
      <input
        id={id}
        type="number"
        className="settings-input"
        {...bounds}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
    </div>
  );
}
