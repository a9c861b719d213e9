// The bindable commands, how the shortcut recorder names a key press, and how the stored
// combinations become the shell's shortcut list.

import { isMac, type ShortcutBinding } from './shortcuts';

export interface KeybindingDefinition {
  /** The command's key in the settings' `keybindings` map. */
  id: string;
  label: string;
  defaultKey: string;
}

export const DEFAULT_KEYBINDINGS = [
  { id: 'new', label: 'New File', defaultKey: 'Cmd+N' },
  { id: 'open', label: 'Open File', defaultKey: 'Cmd+O' },
  { id: 'save', label: 'Save', defaultKey: 'Cmd+S' },
  { id: 'saveAs', label: 'Save As', defaultKey: 'Cmd+Shift+S' },
  { id: 'close', label: 'Close Tab', defaultKey: 'Cmd+W' },
  { id: 'find', label: 'Find', defaultKey: 'Cmd+F' },
  { id: 'replace', label: 'Find & Replace', defaultKey: 'Cmd+H' },
  { id: 'goToLine', label: 'Go to Line', defaultKey: 'Cmd+G' },
  { id: 'commandPalette', label: 'Command Palette', defaultKey: 'Cmd+Shift+P' },
  { id: 'toggleComment', label: 'Toggle Comment', defaultKey: 'Cmd+/' },
  { id: 'wordWrap', label: 'Toggle Word Wrap', defaultKey: 'Alt+Z' },
] as const satisfies readonly KeybindingDefinition[];

export type KeybindingId = (typeof DEFAULT_KEYBINDINGS)[number]['id'];

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>;

const MODIFIER_KEYS = new Set(['Control', 'Meta', 'Shift', 'Alt']);

/** The combination a key press names ("Cmd+Shift+K"), or null for a modifier pressed alone. */
export function keyCombination(event: KeyPress): string | null {
  const key = event.key === ' ' ? 'Space' : event.key.length === 1 ? event.key.toUpperCase() : event.key;
  if (MODIFIER_KEYS.has(key)) return null;
  const parts: string[] = [];
  if (event.ctrlKey || event.metaKey) parts.push('Cmd');
  if (event.shiftKey) parts.push('Shift');
  if (event.altKey) parts.push('Alt');
  parts.push(key);
  return parts.join('+');
}

/**
 * Why a combination cannot be a shortcut, or null when it can: a key that types text, held
 * with nothing but Shift, would no longer reach the editor or any field.
 */
export function refusalOf(combination: string): string | null {
  const { key, cmd, alt } = parseCombination(combination);
  if ([...key].length !== 1 || cmd || alt) return null;
  return `${combination} types text: hold Ctrl, Cmd or Alt with it.`;
}

/**
 * The combination in effect for a command: its stored entry, or its default when there is none,
 * when it is empty, or when it could not be a shortcut.
 */
export function effectiveKeybinding(keybindings: Readonly<Record<string, string>> | undefined, definition: KeybindingDefinition): string {
  const stored = keybindings?.[definition.id];
  return stored && refusalOf(stored) === null ? stored : definition.defaultKey;
}

/**
 * Commands whose defaults are no shortcut of the window: Ctrl+/ belongs to the editor, which
 * comments lines with it where that means something, and Alt+Z is only listed. They act from
 * the window once the user records a combination of their own.
 */
const UNBOUND_BY_DEFAULT: ReadonlySet<KeybindingId> = new Set<KeybindingId>(['toggleComment', 'wordWrap']);

interface ParsedCombination {
  key: string;
  cmd: boolean;
  shift: boolean;
  alt: boolean;
}

function parseCombination(combination: string): ParsedCombination {
  const parsed = { key: combination, cmd: false, shift: false, alt: false };
  // The key itself may be "+", so only a prefix followed by more text is a modifier.
  for (let changed = true; changed; ) {
    changed = false;
    for (const [prefix, flag] of [['Cmd+', 'cmd'], ['Shift+', 'shift'], ['Alt+', 'alt']] as const) {
      if (parsed.key.startsWith(prefix) && parsed.key.length > prefix.length) {
        parsed.key = parsed.key.slice(prefix.length);
        parsed[flag] = true;
        changed = true;
      }
    }
  }
  if (parsed.key === 'Space') parsed.key = ' ';
  return parsed;
}

/**
 * The shortcut list for the bindable commands, from the stored combinations: one binding per
 * command with an action. A default ignores modifiers it does not name, as the window's fixed
 * shortcuts do, so Ctrl+Shift+N still makes a new file; a combination the user recorded names
 * everything that was held and matches exactly that. Recorded combinations come first, so one
 * wins over a default it shadows; then the defaults that name more modifiers, so that Ctrl+Shift+S
 * saves as before Ctrl+S could take it; then dialog order. Two commands given the same
 * combination are not refused.
 */
export function resolveShortcutBindings(
  keybindings: Readonly<Record<string, string>> | undefined,
  actions: Partial<Record<KeybindingId, () => void>>,
): ShortcutBinding[] {
  const entries = DEFAULT_KEYBINDINGS.flatMap((definition, order) => {
    const action = actions[definition.id];
    if (!action) return [];
    const combination = effectiveKeybinding(keybindings, definition);
    const custom = combination !== definition.defaultKey;
    if (!custom && UNBOUND_BY_DEFAULT.has(definition.id)) return [];
    const parsed = parseCombination(combination);
    const modifiers = Number(parsed.cmd) + Number(parsed.shift) + Number(parsed.alt);
    return [{ parsed, action, custom, modifiers, order }];
  });
  entries.sort((a, b) => Number(b.custom) - Number(a.custom) || b.modifiers - a.modifiers || a.order - b.order);
  return entries.map(({ parsed, action, custom }): ShortcutBinding =>
    custom
      ? { key: parsed.key, ctrlOrCmd: parsed.cmd, shift: parsed.shift, alt: parsed.alt, exact: true, action }
      : {
          key: parsed.key,
          ctrlOrCmd: parsed.cmd,
          ...(parsed.shift ? { shift: true } : {}),
          ...(parsed.alt ? { alt: true } : {}),
          action,
        },
  );
}

/** A combination as menus show it: "Ctrl+Shift+K", or "⌘⇧K" on macOS, like the fixed labels. */
export function formatKeybinding(combination: string): string {
  const { key, cmd, shift, alt } = parseCombination(combination);
  const parts: string[] = [];
  if (cmd) parts.push(isMac ? '⌘' : 'Ctrl');
  if (shift) parts.push(isMac ? '⇧' : 'Shift');
  if (alt) parts.push(isMac ? '⌥' : 'Alt');
  parts.push(key === ' ' ? 'Space' : key.length === 1 ? key.toUpperCase() : key);
  return parts.join(isMac ? '' : '+');
}
