import { type KeyboardEvent, useEffect, useRef } from 'react';
import { Modal } from './Modal';

export type SaveChangesAnswer = 'save' | 'discard' | 'cancel';

export interface SaveChangesQuestion {
  /** The titles of the documents whose text is unsaved. */
  names: string[];
  /** The window is closing: the answer is for every document listed. */
  forWindow: boolean;
}

export interface SaveChangesDialogProps {
  /** The question shown, or null for none. */
  question: SaveChangesQuestion | null;
  onAnswer: (answer: SaveChangesAnswer) => void;
}

/** Asks whether to save unsaved text before its tab or the window closes. */
export function SaveChangesDialog({ question, onAnswer }: SaveChangesDialogProps) {
  const saveButton = useRef<HTMLButtonElement>(null);

  // Save has the focus as the question shows.
  useEffect(() => {
    if (question) saveButton.current?.focus();
  }, [question]);

  if (!question) return null;

  const cancel = () => onAnswer('cancel');
  const handleKeyDown = (event: KeyboardEvent) => {
    // Nothing under the question (the shell's shortcuts, the editor) takes a key meanwhile.
    event.stopPropagation();
    if (event.key === 'Escape') {
      event.preventDefault();
      cancel();
    } else if (event.key === 'Enter') {
      // Enter presses the button that has the focus; with the focus on none of them it means Save.
      event.preventDefault();
      if (event.target instanceof HTMLButtonElement) event.target.click();
      else onAnswer('save');
    }
  };

  return (
    <Modal
      className="save-changes-modal"
      title={<h3>Unsaved Changes</h3>}
      closeGlyph="×"
      onClose={cancel}
      onKeyDown={handleKeyDown}
    >
      <div className="modal-body">
        {question.forWindow ? (
          <>
            <p className="save-changes-message">Do you want to save the changes to the following files?</p>
            <ul className="save-changes-list">
              {question.names.map((name, index) => (
                <li key={index}>{name}</li>
              ))}
            </ul>
          </>
        ) : (
          <p className="save-changes-message">Do you want to save the changes to {question.names[0]}?</p>
        )}
      </div>
      <div className="modal-footer">
        <button ref={saveButton} type="button" className="modal-button primary" onClick={() => onAnswer('save')}>
          {question.forWindow ? 'Save All' : 'Save'}
        </button>
        <button type="button" className="modal-button" onClick={() => onAnswer('discard')}>
          Don't Save
        </button>
        <button type="button" className="modal-button" onClick={cancel}>
          Cancel
        </button>
      </div>
    </Modal>
  );
}
