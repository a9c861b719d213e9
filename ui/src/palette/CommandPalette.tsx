import { type KeyboardEvent, useRef, useState } from 'react';
import { useModalFocus } from '../common/modalFocus';

/** One entry of the palette, searched by its label, description and category. */
export interface PaletteCommand {
  id: string;
  label: string;
  description: string;
  /** A short group name shown beside the label. */
  category: string;
  action: () => void;
}

export interface CommandPaletteProps {
  isOpen: boolean;
  onClose: () => void;
  commands: PaletteCommand[];
}

function matches(command: PaletteCommand, query: string): boolean {
  const wanted = query.toLowerCase();
  return [command.label, command.description, command.category].some((text) => text.toLowerCase().includes(wanted));
}

export function CommandPalette({ isOpen, onClose, commands }: CommandPaletteProps) {
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const keepFocus = useModalFocus(box, isOpen, () => inputRef.current);

  // Every opening starts from an empty query.
  const [wasOpen, setWasOpen] = useState(isOpen);
  if (wasOpen !== isOpen) {
    setWasOpen(isOpen);
    if (isOpen) {
      setQuery('');
      setSelected(0);
    }
  }

  if (!isOpen) return null;

  const listed = commands.filter((command) => matches(command, query));

  const run = (command: PaletteCommand) => {
    command.action();
    onClose();
  };

  const handleKeyDown = (event: KeyboardEvent) => {
    switch (event.key) {
      case 'Escape':
        onClose();
        break;
      case 'ArrowDown':
        event.preventDefault();
        setSelected(Math.max(0, Math.min(selected + 1, listed.length - 1)));
        break;
      case 'ArrowUp':
        event.preventDefault();
        setSelected(Math.max(selected - 1, 0));
        break;
      case 'Enter':
        if (listed[selected]) {
          event.preventDefault();
          run(listed[selected]);
        }
        break;
    }
  };

  return (
    <div className="command-palette-overlay" onClick={onClose}>
      <div
        ref={box}
        className="command-palette"
        role="dialog"
        aria-modal="true"
        tabIndex={-1}
        onClick={(event) => event.stopPropagation()}
        onKeyDown={keepFocus}
      >
        <input
          ref={inputRef}
          type="text"
          className="command-palette-input"
          placeholder="Type a command..."
          value={query}
          onChange={(event) => {
            setQuery(event.target.value);
            setSelected(0);
          }}
          onKeyDown={handleKeyDown}
        />
        <div className="command-palette-results">
          {listed.length === 0 ? (
            <div className="command-palette-empty">No commands found</div>
          ) : (
            listed.map((command, index) => (
              <div
                key={command.id}
                className={index === selected ? 'command-palette-item selected' : 'command-palette-item'}
                onMouseEnter={() => setSelected(index)}
                onClick={() => run(command)}
              >
                <div className="command-palette-item-main">
                  <span className="command-palette-item-label">{command.label}</span>
                  <span className="command-palette-item-category">{command.category}</span>
                </div>
                <div className="command-palette-item-description">{command.description}</div>
              </div>
            ))
          )}
        </div>
      </div>
    </div>
  );
}
