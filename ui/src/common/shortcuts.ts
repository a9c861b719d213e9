// The global keyboard shortcuts: matching a key press against a list, and the labels menus show.

/**
 * One entry of a shortcut list. A modifier the binding does not test is ignored, so a binding
 * of Ctrl+N also answers Ctrl+Shift+N; an `exact` binding tests them all.
 */
export interface ShortcutBinding {
  /** Compared with the event's `key` regardless of case. */
  key: string;
  /** True: the platform's command modifier (Cmd on macOS, Ctrl elsewhere) must be down. */
  ctrlOrCmd?: boolean;
  /** When present, Shift must be in exactly this state. */
  shift?: boolean;
  /** When present, Alt must be in exactly this state. */
  alt?: boolean;
  /**
   * Every modifier must be as given, one left out being up, and of Ctrl and Cmd only the
   * platform's command modifier counts: for a combination the user recorded, which names
   * everything that was held.
   */
  exact?: boolean;
  action: () => void;
}

export const isMac = navigator.platform.toUpperCase().includes('MAC');

export const MIN_FONT_SIZE = 8;
export const MAX_FONT_SIZE = 72;
export const FONT_SIZE_STEP = 1;

type ShortcutEvent = Pick<
  KeyboardEvent,
  'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'preventDefault' | 'target'
>;

/**
 * Keys the focused place needs for itself: closing, moving between fields, and writing, deleting
 * and moving in text. The editor types Enter through the browser's default action, so a binding
 * of it would end every line break there.
 */
const KEYS_OF_THE_FOCUSED_PLACE = new Set([
  'escape', 'tab', 'enter', 'backspace', 'delete',
  'arrowleft', 'arrowright', 'arrowup', 'arrowdown', 'home', 'end', 'pageup', 'pagedown',
]);

/** Places that answer those keys themselves: the editor, fields and the open dialogs. */
const PLACES_WITH_OWN_KEYS = '.monaco-editor, input, textarea, select, [contenteditable], .modal-overlay, .command-palette-overlay';

function keepsItsOwnKeys(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  // A dialog keeps its keys even while the focus has fallen back to the page behind it.
  return target.closest(PLACES_WITH_OWN_KEYS) !== null || target.ownerDocument.querySelector('.modal-overlay, .command-palette-overlay') !== null;
}

function matches(binding: ShortcutBinding, event: ShortcutEvent): boolean {
  if (binding.key.toLowerCase() !== event.key.toLowerCase()) return false;
  const [commandDown, otherDown] = isMac ? [event.metaKey, event.ctrlKey] : [event.ctrlKey, event.metaKey];
  if (binding.exact) {
    // The recorder names Ctrl and the system key alike "Cmd"; a combination matches the platform's one alone.
    return (
      !otherDown &&
      commandDown === Boolean(binding.ctrlOrCmd) &&
      Boolean(binding.shift) === event.shiftKey &&
      Boolean(binding.alt) === event.altKey
    );
  }
  return (
    (!binding.ctrlOrCmd || commandDown) &&
    (binding.shift === undefined || binding.shift === event.shiftKey) &&
    (binding.alt === undefined || binding.alt === event.altKey)
  );
}

/** Runs the first binding that matches and cancels the event's default; false when none matched. */
export function handleShortcut(
  event: ShortcutEvent,
  bindings: readonly ShortcutBinding[],
): boolean {
  const binding = bindings.find((candidate) => matches(candidate, event));
  if (!binding) return false;
  if (KEYS_OF_THE_FOCUSED_PLACE.has(binding.key.toLowerCase()) && keepsItsOwnKeys(event.target)) return false;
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
