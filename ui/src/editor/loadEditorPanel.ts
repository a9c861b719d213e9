// The editor brings most of the page's script. It loads as a chunk of its own, so the shell can
// paint and ask the host for the settings and the session while the editor is still arriving.
//
// The panel appears through a state update when its chunk is in, not through a suspended lazy
// component: React holds back the reveal of suspended content for up to 300 ms after a fallback,
// and the editor is what start-up waits for.

import { useEffect, useState } from 'react';
import type { EditorPanel } from './EditorPanel';

type Panel = typeof EditorPanel;

let loading: Promise<Panel> | undefined;
let loaded: Panel | undefined;

/** Starts loading the editor panel once; every caller shares the one load. */
export function loadEditorPanel(): Promise<Panel> {
  loading ??= import('./EditorPanel').then((module) => (loaded = module.EditorPanel));
  return loading;
}

/** The editor panel, or undefined until its chunk is in (the caller renders again then). A chunk that cannot load fails the render. */
export function useEditorPanel(): Panel | undefined {
  const [state, setState] = useState<{ panel?: Panel; error?: unknown }>(() => ({ panel: loaded }));
  useEffect(() => {
    if (state.panel) return;
    let current = true;
    loadEditorPanel().then(
      (panel) => current && setState({ panel }),
      (error: unknown) => current && setState({ error }),
    );
    return () => {
      current = false;
    };
  }, [state.panel]);
  if (state.error !== undefined) throw state.error;
  return state.panel;
}
