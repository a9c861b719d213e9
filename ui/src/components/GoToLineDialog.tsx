// Stand-in until the dialog lands: takes the shell's props and renders the dialog's frame.

export interface GoToLineDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onGoToLine: (line: number) => void;
  maxLine: number;
}

export function GoToLineDialog({ isOpen, onClose }: GoToLineDialogProps) {
  if (!isOpen) return null;
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal" onClick={(event) => event.stopPropagation()} />
    </div>
  );
}
