// Stand-in until the dialog lands: takes the shell's props and renders the dialog's frame.
import type { EditorSettings } from '../types';

export interface SettingsDialogProps {
  isOpen: boolean;
  onClose: () => void;
  settings: EditorSettings;
  onSave: (values: Partial<EditorSettings>) => void;
}

export function SettingsDialog({ isOpen, onClose }: SettingsDialogProps) {
  if (!isOpen) return null;
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal settings-modal" onClick={(event) => event.stopPropagation()} />
    </div>
  );
}
