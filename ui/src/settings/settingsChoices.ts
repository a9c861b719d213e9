// The choices the Settings dialog offers, each a stored value and what the list shows; a font
// shows its own name.

export interface Choice {
  value: string;
  label: string;
}

export const THEMES: readonly Choice[] = [
  { value: 'light', label: 'Light' },
  { value: 'dark', label: 'Dark' },
];

export const FONT_FAMILIES = [
  'Monaco',
  'Consolas',
  'Courier New',
  'Menlo',
  'Source Code Pro',
  'Fira Code',
  'JetBrains Mono',
  'Ubuntu Mono',
  'monospace',
].map((font): Choice => ({ value: font, label: font }));

export const EDITOR_THEMES: readonly Choice[] = [
  { value: 'vs-light', label: 'Light' },
  { value: 'vs-dark', label: 'Dark' },
  { value: 'hc-black', label: 'High Contrast Dark' },
  { value: 'hc-light', label: 'High Contrast Light' },
];

export const AUTOSAVE_MODES: readonly Choice[] = [
  { value: 'off', label: 'Off' },
  { value: 'afterDelay', label: 'After Delay' },
  { value: 'onFocusChange', label: 'On Focus Change' },
];
