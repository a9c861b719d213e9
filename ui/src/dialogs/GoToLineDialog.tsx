import { type FormEvent, useEffect, useRef, useState } from 'react';
import { toastManager } from '../common/toastManager';
import { Modal } from './Modal';

export interface GoToLineDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onGoToLine: (line: number) => void;
  /** The number of lines of the active document. */
  maxLine: number;
}

export function GoToLineDialog({ isOpen, onClose, onGoToLine, maxLine }: GoToLineDialogProps) {
  // Kept while closed, so the next opening offers the last number again.
  const [text, setText] = useState('');
  const inputRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!isOpen) return;
    inputRef.current?.focus();
    inputRef.current?.select();
  }, [isOpen]);

  if (!isOpen) return null;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const line = parseInt(text, 10);
    if (line >= 1 && line <= maxLine) {
      onGoToLine(line);
      onClose();
    } else {
      toastManager.showWarning(`Please enter a line number between 1 and ${maxLine}`);
    }
  };

  return (
    <Modal title={<h3>Go to Line</h3>} closeGlyph="×" onClose={onClose} closeOnEscape>
      {/* The range check and its message are ours; the browser's own checks would block them. */}
      <form noValidate onSubmit={submit}>
        <div className="modal-body">
          <input
            ref={inputRef}
            type="number"
            className="modal-input"
            placeholder={`Line number (1-${maxLine})`}
            min="1"
            max={maxLine}
            value={text}
            onChange={(event) => setText(event.target.value)}
          />
        </div>
        <div className="modal-footer">
          <button type="button" className="modal-button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="modal-button primary">
            Go
          </button>
        </div>
      </form>
    </Modal>
  );
}
