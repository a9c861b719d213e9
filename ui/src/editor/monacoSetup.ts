// Runs once, when the editor's chunk loads, before any editor exists: the editor comes from the
// page's own bundle, and so do its workers. Nothing is fetched from outside.

import type * as Monaco from 'monaco-editor';
import type { EditorPackageApi } from './monacoApi';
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

/**
 * A text of more than a mebibyte (the size above which opening a file asks first) keeps its
 * colours but not its language service:
 * for a document of megabytes the service parses and checks the whole text again and again
 * (tens of seconds of several cores for 10 MiB of script) and floods the editor with markers,
 * while its answers would come too late to help. What is left is what the user sees at once.
 */
const LANGUAGE_SERVICE_MAX_LENGTH = 1_048_576;

/** A language's own colouring and editing rules, as its registration loads them. */
interface LanguageDefinition {
  conf: Monaco.languages.LanguageConfiguration;
  language: Monaco.languages.IMonarchLanguage;
}
type RegisteredLanguage = Monaco.languages.ILanguageExtensionPoint & { loader?: () => Promise<LanguageDefinition> };

/** Languages served by a language service, and the language without it that stands in for each. */
const SERVICED_LANGUAGES = new Set(WORKERS_BY_LABEL.flatMap(([labels]) => labels));
const withoutService = new Map<string, string>();

/**
 * The language a model holding a text of this length is given in the editor: the language
 * itself, or above the size limit the same colouring and rules with no language service. A
 * language whose colouring comes from its service alone keeps its service.
 */
export function editorLanguageFor(api: EditorPackageApi, language: string, textLength: number): string {
  if (textLength <= LANGUAGE_SERVICE_MAX_LENGTH || !SERVICED_LANGUAGES.has(language)) return language;
  let standIn = withoutService.get(language);
  if (standIn) return standIn;
  const registered = api.languages.getLanguages().find(({ id }) => id === language) as RegisteredLanguage | undefined;
  const load = registered?.loader;
  if (!load) standIn = language;
  else {
    standIn = `${language}-colours-only`;
    const id = standIn;
    api.languages.register({ id });
    api.languages.registerTokensProviderFactory(id, { create: async () => (await load()).language });
    api.languages.onLanguageEncountered(id, () => {
      void load().then(({ conf }) => api.languages.setLanguageConfiguration(id, conf));
    });
  }
  withoutService.set(language, standIn);
  return standIn;
}

self.MonacoEnvironment = {
  getWorkerUrl: (_moduleId: string, label: string) => workerUrlFor(label),
};

/**
 * "Cannot find module" (with and without the module-resolution hint) and "File not found" (of a
 * `/// <reference path>`): the editor holds one document, never the files it names, so these
 * would mark every import and reference of the folder.
 */
const UNKNOWN_FILE_DIAGNOSTICS = [2307, 2792, 6053];

/** Language-service settings shared by every editor of the page; applied again for each panel. */
export function configureLanguageServices(api: EditorPackageApi): void {
  api.json.jsonDefaults.setDiagnosticsOptions({
    validate: true,
    allowComments: false,
    schemas: [],
    enableSchemaRequest: true,
  });
  for (const defaults of [api.typescript.javascriptDefaults, api.typescript.typescriptDefaults]) {
    defaults.setEagerModelSync(true);
    defaults.setDiagnosticsOptions({ ...defaults.getDiagnosticsOptions(), diagnosticCodesToIgnore: UNKNOWN_FILE_DIAGNOSTICS });
    // A .tsx or .jsx document holds JSX. The service only checks, never emits, so JSX stays as
    // written, and no factory (React) need be in scope. New options restart the service, so
    // options it already has are not given again.
    const options = defaults.getCompilerOptions();
    if (options.jsx !== api.typescript.JsxEmit.Preserve) defaults.setCompilerOptions({ ...options, jsx: api.typescript.JsxEmit.Preserve });
  }
}
