// What the editor's own script language service finds in a document, given the model name and
// the options the page gives it: a valid file gets no error, a real fault keeps its error.

import type * as monaco from 'monaco-editor';
import { URI } from 'monaco-editor/base/common/uri';
import { TypeScriptWorker } from 'monaco-editor/languages/features/typescript/tsWorker';
import { configureLanguageServices } from './monacoSetup';
import { documentName } from './tabModels';

vi.mock('./monacoApi', () => ({ monaco: {} }));
// Workers are not started here: the service runs in the test itself.
vi.mock('monaco-editor/editor/editor.worker?worker&url', () => ({ default: '' }));
vi.mock('monaco-editor/languages/features/css/css.worker?worker&url', () => ({ default: '' }));
vi.mock('monaco-editor/languages/features/html/html.worker?worker&url', () => ({ default: '' }));
vi.mock('monaco-editor/languages/features/json/json.worker?worker&url', () => ({ default: '' }));
vi.mock('monaco-editor/languages/features/typescript/ts.worker?worker&url', () => ({ default: '' }));

/** The page's options for the TypeScript service, over the editor's own defaults. */
function pageOptions() {
  let compilerOptions: monaco.typescript.CompilerOptions = { allowNonTsExtensions: true, target: 99 };
  let diagnosticsOptions: monaco.typescript.DiagnosticsOptions = {};
  const typescriptDefaults = {
    setEagerModelSync: () => {},
    getDiagnosticsOptions: () => diagnosticsOptions,
    setDiagnosticsOptions: (next: monaco.typescript.DiagnosticsOptions) => void (diagnosticsOptions = next),
    getCompilerOptions: () => compilerOptions,
    setCompilerOptions: (next: monaco.typescript.CompilerOptions) => void (compilerOptions = next),
  };
  const api = {
    json: { jsonDefaults: { setDiagnosticsOptions: () => {} } },
    typescript: {
      typescriptDefaults,
      javascriptDefaults: { ...typescriptDefaults, getCompilerOptions: () => ({}), setCompilerOptions: () => {} },
      JsxEmit: { None: 0, Preserve: 1, React: 2, ReactNative: 3, ReactJSX: 4, ReactJSXDev: 5 },
    },
  } as unknown as typeof monaco;
  configureLanguageServices(api);
  return { compilerOptions, ignored: diagnosticsOptions.diagnosticCodesToIgnore ?? [] };
}

/** The error messages the service marks in one open document of the given path. */
async function errorsIn(path: string, text: string): Promise<string[]> {
  const { compilerOptions, ignored } = pageOptions();
  const uri = URI.from({ scheme: 'inmemory', authority: 'tab', path: `/tab-1/${documentName({ path, title: '' })}` });
  const worker = new TypeScriptWorker(
    { getMirrorModels: () => [{ uri, version: 1, getValue: () => text }] },
    { compilerOptions, extraLibs: {}, inlayHintsOptions: {} },
  );
  const file = uri.toString();
  const found = [...(await worker.getSyntacticDiagnostics(file)), ...(await worker.getSemanticDiagnostics(file))];
  const errors = found.filter(({ code, category }) => category === 1 && !ignored.includes(code));
  return errors.map(({ messageText }) => (typeof messageText === 'string' ? messageText : messageText.messageText));
}

const COMPONENT = `import { useState } from 'react';

type GreetingProps = { name: string; times?: number };

const first = <T,>(items: T[]): T | undefined => items[0];

export function Greeting({ name, times = 1 }: GreetingProps) {
  const [clicks, setClicks] = useState(times);
  return (
    <>
      <h1 className="title">Hello, {name}!</h1>
      <button onClick={() => setClicks(clicks + 1)}>Clicked {clicks} times</button>
      {clicks > 2 && <p>{first(['many'])}</p>}
    </>
  );
}
`;

// Written the way React's own type declarations begin.
const DECLARATIONS = `/// <reference path="global.d.ts" />

export = React;
export as namespace React;

declare namespace React {
  type Key = string | number;
  interface Attributes {
    key?: Key | null | undefined;
  }
  function createElement(type: string, props?: Attributes | null): object;
}
`;

test.each([
  ['a React component', '/src/Greeting.tsx', COMPONENT],
  ['declarations', '/types/react/index.d.ts', DECLARATIONS],
  ['a script', '/src/sum.ts', 'export const sum = (a: number, b: number): number => a + b;\n'],
])('%s is valid: no error', async (_case, path, text) => {
  expect(await errorsIn(path, text)).toEqual([]);
}, 60_000);

test.each([
  ['a type error in a component', '/src/Greeting.tsx', `${COMPONENT}export const count: number = 'three';\n`, "Type 'string' is not assignable to type 'number'."],
  ['an unclosed element', '/src/Broken.tsx', 'export const view = <div>open;\n', "JSX element 'div' has no corresponding closing tag."],
  ['JSX in a plain script', '/src/plain.ts', 'export const view = <b>bold</b>;\n', "Cannot find name 'b'."],
])('%s keeps its error', async (_case, path, text, error) => {
  expect(await errorsIn(path, text)).toContain(error);
}, 60_000);
