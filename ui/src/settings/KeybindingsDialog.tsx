import { type KeyboardEvent, useState } from 'react';
import { DEFAULT_KEYBINDINGS, effectiveKeybinding, keyCombination, refusalOf } from '../common/keybindings';
import { Modal } from '../dialogs/Modal';

export interface KeybindingsDialogProps {
  isOpen: boolean;
  onClose: () => void;
  /** The stored map from command id to combination. */
  keybindings: Record<string, string>;
  onSave: (keybindings: Record<string, string>) => void | Promise<void>;
}

export function KeybindingsDialog({ isOpen, onClose, keybindings, onSave }: KeybindingsDialogProps) {
  const [working, setWorking] = useState<Record<string, string>>(() => ({ ...keybindings }));
  const [recordingId, setRecordingId] = useState<string | null>(null);
  // Why the last key press could not be taken; shown until a combination is taken or the row is left.
  const [hint, setHint] = useState<string | null>(null);
  // The stored combinations are the ones in effect, so every opening starts from them: edits
  // left unsaved are never shown as if they worked.
  const [wasOpen, setWasOpen] = useState(isOpen);
  if (wasOpen !== isOpen) {
    setWasOpen(isOpen);
    if (isOpen) setWorking({ ...keybindings });
  }

  if (!isOpen) return null;

  const record = (id: string, event: KeyboardEvent) => {
    // The recorder takes every key press, so none reaches the browser or the global shortcuts.
    event.preventDefault();
    event.stopPropagation();
    const combination = keyCombination(event);
    if (!combination) return;
    const refusal = refusalOf(combination);
    setHint(refusal);
    if (refusal) return;
    setWorking((current) => ({ ...current, [id]: combination }));
    setRecordingId(null);
  };

  const stopRecording = () => {
    setRecordingId(null);
    setHint(null);
  };

  const resetAll = () =>
    setWorking(Object.fromEntries(DEFAULT_KEYBINDINGS.map(({ id, defaultKey }) => [id, defaultKey])));

  const save = () => {
    void onSave(working);
    onClose();
  };

  return (
    <Modal className="keybinding-modal" title={<h2>Keyboard Shortcuts</h2>} closeGlyph="✕" onClose={onClose}>
      <div className="modal-body keybinding-body">
        <div className="keybinding-instructions">
          Click on a shortcut to change it, then press your desired key combination.
        </div>
        {hint && (
          <div className="keybinding-hint" role="alert">
            {hint}
          </div>
        )}
        <div className="keybinding-list">
          {DEFAULT_KEYBINDINGS.map((definition) => {
            const { id, label, defaultKey } = definition;
            const recording = recordingId === id;
            return (
              <div key={id} className="keybinding-item">
                <span className="keybinding-label">{label}</span>
                <div className="keybinding-input-group">
                  <input
                    type="text"
                    readOnly
                    aria-label={label}
                    className={recording ? 'keybinding-input editing' : 'keybinding-input'}
                    value={recording ? 'Press keys...' : effectiveKeybinding(working, definition)}
                    onFocus={() => setRecordingId(id)}
                    onBlur={stopRecording}
                    onKeyDown={(event) => record(id, event)}
                  />
                  <button
                    type="button"
                    className="keybinding-reset-btn"
                    title="Reset to default"
                    onClick={() => setWorking((current) => ({ ...current, [id]: defaultKey }))}
                  >
                    ↺
                  </button>
                </div>
              </div>
            );
          })}
        </div>
      </div>
      <div className="modal-footer">
        <button type="button" className="modal-button" onClick={resetAll}>
          Reset All
        </button>
        <div style={{ flex: 1 }} />
        <button type="button" className="modal-button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="modal-button modal-button-primary primary" onClick={save}>
          Save
        </button>
      </div>
    </Modal>
  );
}
