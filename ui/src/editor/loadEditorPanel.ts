// The editor brings most of the page's script. It loads as a chunk of its own, so the shell can
// paint and ask the host for the settings and the session while the editor is still arriving.

import type { EditorPanel } from './EditorPanel';

let loading: Promise<{ default: typeof EditorPanel }> | undefined;

/** Starts loading the editor panel once; every caller shares the one load. */
export function loadEditorPanel(): Promise<{ default: typeof EditorPanel }> {
  loading ??= import('./EditorPanel').then((module) => ({ default: module.EditorPanel }));
  return loading;
}
