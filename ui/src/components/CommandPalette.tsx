// Stand-in until the palette lands: takes the shell's props and renders the palette's frame.

export interface PaletteCommand {
  id: string;
  label: string;
  description: string;
  category: string;
  action: () => void;
}

export interface CommandPaletteProps {
  isOpen: boolean;
  onClose: () => void;
  commands: PaletteCommand[];
}

export function CommandPalette({ isOpen, onClose }: CommandPaletteProps) {
  if (!isOpen) return null;
  return (
    <div className="command-palette-overlay" onClick={onClose}>
      <div className="command-palette" onClick={(event) => event.stopPropagation()} />
    </div>
  );
}
