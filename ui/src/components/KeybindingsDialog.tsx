// Stand-in until the dialog lands: takes the shell's props and renders the dialog's frame.

export interface KeybindingsDialogProps {
  isOpen: boolean;
  onClose: () => void;
  keybindings: Record<string, string>;
  onSave: (keybindings: Record<string, string>) => void;
}

export function KeybindingsDialog({ isOpen, onClose }: KeybindingsDialogProps) {
  if (!isOpen) return null;
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal keybinding-modal" onClick={(event) => event.stopPropagation()} />
    </div>
  );
}
