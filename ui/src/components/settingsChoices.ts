// The choices the Settings dialog offers; the stored value of a font is its name.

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
] as const;

export const EDITOR_THEMES = [
  { value: 'vs-light', label: 'Light' },
  { value: 'vs-dark', label: 'Dark' },
  { value: 'hc-black', label: 'High Contrast Dark' },
  { value: 'hc-light', label: 'High Contrast Light' },
] as const;
