import type { KeyboardEvent, ReactNode } from 'react';

export interface ModalProps {
  /** Classes of the box besides `modal`. */
  className?: string;
  /** The heading element shown at the left of the header. */
  title: ReactNode;
  closeGlyph: string;
  onClose: () => void;
  /** Escape pressed anywhere inside the box closes it. */
  closeOnEscape?: boolean;
  /** Sees every key pressed inside the box first. */
  onKeyDown?: (event: KeyboardEvent) => void;
  children: ReactNode;
}

/** The overlay, box and header the dialogs share; a click beside the box closes it. */
export function Modal({ className, title, closeGlyph, onClose, closeOnEscape = false, onKeyDown, children }: ModalProps) {
  const handleKeyDown = (event: KeyboardEvent) => {
    onKeyDown?.(event);
    if (closeOnEscape && event.key === 'Escape') onClose();
  };
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div
        className={className ? `modal ${className}` : 'modal'}
        role="dialog"
        onClick={(event) => event.stopPropagation()}
        onKeyDown={handleKeyDown}
      >
        <div className="modal-header">
          {title}
          <button type="button" className="modal-close" onClick={onClose}>
            {closeGlyph}
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
