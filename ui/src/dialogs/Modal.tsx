import { useRef, type KeyboardEvent, type ReactNode } from 'react';
import { tabStops, useModalFocus } from '../common/modalFocus';

export interface ModalProps {
  /** Classes of the box besides `modal`. */
  className?: string;
  /** The heading element shown at the left of the header. */
  title: ReactNode;
  closeGlyph: string;
  onClose: () => void;
  /** Escape pressed anywhere inside the box closes it. */
  closeOnEscape?: boolean;
  /** The first control of the body takes the focus as the box opens; else the box itself holds it. */
  focusFirstControl?: boolean;
  /** Sees every key pressed inside the box first. */
  onKeyDown?: (event: KeyboardEvent) => void;
  children: ReactNode;
}

/**
 * The overlay, box and header the dialogs share; a click beside the box closes it. While it shows,
 * the keyboard focus stays inside the box.
 */
export function Modal({
  className,
  title,
  closeGlyph,
  onClose,
  closeOnEscape = false,
  focusFirstControl = false,
  onKeyDown,
  children,
}: ModalProps) {
  const box = useRef<HTMLDivElement>(null);
  const firstControl = () => {
    const body = box.current?.querySelector<HTMLElement>('.modal-body');
    return (focusFirstControl && body && tabStops(body)[0]) || null;
  };
  const keepFocus = useModalFocus(box, true, firstControl);

  const handleKeyDown = (event: KeyboardEvent) => {
    onKeyDown?.(event);
    keepFocus(event);
    if (closeOnEscape && event.key === 'Escape') onClose();
  };
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div
        ref={box}
        className={className ? `modal ${className}` : 'modal'}
        role="dialog"
        aria-modal="true"
        tabIndex={-1}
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
