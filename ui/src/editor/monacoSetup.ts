// Runs once, when the editor's chunk loads, before any editor exists: the editor comes from the
// page's own bundle, and so do its workers. Nothing is fetched from outside.

import { monaco } from './monacoApi';
import { loader } from '@monaco-editor/react';
import editorWorkerUrl from 'monaco-editor/editor/editor.worker?worker&url';
import cssWorkerUrl from 'monaco-editor/languages/features/css/css.worker?worker&url';
import htmlWorkerUrl from 'monaco-editor/languages/features/html/html.worker?worker&url';
import jsonWorkerUrl from 'monaco-editor/languages/features/json/json.worker?worker&url';
import tsWorkerUrl from 'monaco-editor/languages/features/typescript/ts.worker?worker&url';

/** Which worker script serves an editor worker label; the first matching row decides. */
const WORKERS_BY_LABEL: readonly [labels: readonly string[], url: string][] = [
  [['json'], jsonWorkerUrl],
  [['css', 'scss', 'less'], cssWorkerUrl],
  [['html', 'handlebars', 'razor'], htmlWorkerUrl],
  [['typescript', 'javascript'], tsWorkerUrl],
];

/** The base worker serves every other label (diffs, links, word-based suggestions...). */
function workerUrlFor(label: string): string {
  return WORKERS_BY_LABEL.find(([labels]) => labels.includes(label))?.[1] ?? editorWorkerUrl;
}

self.MonacoEnvironment = {
  getWorkerUrl: (_moduleId: string, label: string) => workerUrlFor(label),
};

loader.config({ monaco });

/**
 * "Cannot find module" (with and without the module-resolution hint): the editor holds one
 * document, never the files it imports, so these would mark every import of the folder.
 */
const UNKNOWN_FILE_DIAGNOSTICS = [2307, 2792];

/** Language-service settings shared by every editor of the page; applied again for each panel. */
export function configureLanguageServices(api: typeof monaco): void {
  api.json.jsonDefaults.setDiagnosticsOptions({
    validate: true,
    allowComments: false,
    schemas: [],
    enableSchemaRequest: true,
  });
  for (const defaults of [api.typescript.javascriptDefaults, api.typescript.typescriptDefaults]) {
    defaults.setEagerModelSync(true);
    defaults.setDiagnosticsOptions({ ...defaults.getDiagnosticsOptions(), diagnosticCodesToIgnore: UNKNOWN_FILE_DIAGNOSTICS });
  }
}

