// The global keyboard shortcuts: matching a key press against a list, and the labels menus show.

/** One entry of a shortcut list. Modifiers left out are not tested. */
export interface ShortcutBinding {
  /** Compared with the event's `key` regardless of case. */
  key: string;
  /** The platform's command modifier (Cmd on macOS, Ctrl elsewhere) must be down. */
  ctrlOrCmd?: boolean;
  /** When present, Shift must be in exactly this state. */
  shift?: boolean;
  /** When present, Alt must be in exactly this state. */
  alt?: boolean;
  action: () => void;
}

export const isMac = navigator.platform.toUpperCase().includes('MAC');

export const MIN_FONT_SIZE = 8;
export const MAX_FONT_SIZE = 72;
export const FONT_SIZE_STEP = 1;

type ShortcutEvent = Pick<
  KeyboardEvent,
  'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'preventDefault'
>;

/** Runs the first binding that matches and cancels the event's default; false when none matched. */
export function handleShortcut(
  event: ShortcutEvent,
  bindings: readonly ShortcutBinding[],
): boolean {
  const commandDown = isMac ? event.metaKey : event.ctrlKey;
  const binding = bindings.find(
    (candidate) =>
      (!candidate.ctrlOrCmd || commandDown) &&
      (candidate.shift === undefined || candidate.shift === event.shiftKey) &&
      (candidate.alt === undefined || candidate.alt === event.altKey) &&
      candidate.key.toLowerCase() === event.key.toLowerCase(),
  );
  if (!binding) return false;
  event.preventDefault();
  binding.action();
  return true;
}

/** "Ctrl+Shift+S" off macOS, "⌘⇧S" on it. */
export function formatShortcut(key: string, withCommand = true, withShift = false): string {
  const parts: string[] = [];
  if (withCommand) parts.push(isMac ? '⌘' : 'Ctrl');
  if (withShift) parts.push(isMac ? '⇧' : 'Shift');
  parts.push(key.toUpperCase());
  return parts.join(isMac ? '' : '+');
}
