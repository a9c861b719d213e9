import type * as monaco from 'monaco-editor';

// The editor's own modules are not needed to check what the setup tells its services.
vi.mock('./monacoApi', () => ({ monaco: {} }));

/** One language's defaults as the editor keeps them: the options last set win. */
function languageDefaults(diagnostics: monaco.typescript.DiagnosticsOptions, compiler: monaco.typescript.CompilerOptions) {
  let options = diagnostics;
  let compilerOptions = compiler;
  let eager = false;
  // Each new set of compiler options restarts the language service.
  let restarts = 0;
  return {
    getDiagnosticsOptions: () => options,
    setDiagnosticsOptions: (next: monaco.typescript.DiagnosticsOptions) => void (options = next),
    getCompilerOptions: () => compilerOptions,
    setCompilerOptions: (next: monaco.typescript.CompilerOptions) => void ((compilerOptions = next), restarts++),
    setEagerModelSync: (value: boolean) => void (eager = value),
    get state() {
      return { options, compilerOptions, eager, restarts };
    },
  };
}

test('TypeScript and JavaScript keep their checks but not the ones about files the editor does not hold, and read JSX', async () => {
  const { configureLanguageServices } = await import('./monacoSetup');
  const typescriptDefaults = languageDefaults({ noSemanticValidation: false, noSyntaxValidation: false }, { target: 99 });
  const javascriptDefaults = languageDefaults({ noSemanticValidation: true, noSyntaxValidation: false }, { allowJs: true });
  const api = {
    json: { jsonDefaults: { setDiagnosticsOptions: vi.fn() } },
    typescript: { typescriptDefaults, javascriptDefaults, JsxEmit: { None: 0, Preserve: 1, React: 2 } },
  } as unknown as typeof monaco;

  // Each panel configures the services again.
  configureLanguageServices(api);
  configureLanguageServices(api);

  expect(typescriptDefaults.state).toEqual({
    eager: true,
    options: { noSemanticValidation: false, noSyntaxValidation: false, diagnosticCodesToIgnore: [2307, 2792, 6053] },
    compilerOptions: { target: 99, jsx: 1 },
    restarts: 1,
  });
  expect(javascriptDefaults.state).toEqual({
    eager: true,
    options: { noSemanticValidation: true, noSyntaxValidation: false, diagnosticCodesToIgnore: [2307, 2792, 6053] },
    compilerOptions: { allowJs: true, jsx: 1 },
    restarts: 1,
  });
});

/** The languages part of the editor's namespace: what a page registers, as the editor keeps it. */
function languageRegistry(languages: { id: string; loader?: () => Promise<unknown> }[]) {
  const registered: string[] = [];
  const tokenizers = new Map<string, { create: () => Promise<unknown> }>();
  const encountered = new Map<string, () => void>();
  const configurations = new Map<string, unknown>();
  const api = {
    languages: {
      getLanguages: () => [...languages, ...registered.map((id) => ({ id }))],
      register: ({ id }: { id: string }) => void registered.push(id),
      registerTokensProviderFactory: (id: string, factory: { create: () => Promise<unknown> }) =>
        void tokenizers.set(id, factory),
      onLanguageEncountered: (id: string, listener: () => void) => void encountered.set(id, listener),
      setLanguageConfiguration: (id: string, conf: unknown) => void configurations.set(id, conf),
    },
  } as unknown as typeof monaco;
  return { api, registered, tokenizers, encountered, configurations };
}

const javascriptDefinition = { conf: { comments: { lineComment: '//' } }, language: { tokenPostfix: '.js' } };

test.each([
  ['a script of a mebibyte', 'javascript', 1_048_576, 'javascript'],
  ['a longer script', 'javascript', 1_048_577, 'javascript-colours-only'],
  ['a long plain text, which has no language service', 'plaintext', 5_000_000, 'plaintext'],
  ['long JSON, coloured by its language service itself', 'json', 5_000_000, 'json'],
])('%s is shown as %s', async (_case, language, length, shownAs) => {
  vi.resetModules();
  const { editorLanguageFor } = await import('./monacoSetup');
  const { api } = languageRegistry([
    { id: 'javascript', loader: async () => javascriptDefinition },
    { id: 'plaintext' },
    { id: 'json' },
  ]);
  expect(editorLanguageFor(api, language, length)).toBe(shownAs);
});

test('a long script keeps its colouring and editing rules without its language service', async () => {
  vi.resetModules();
  const { editorLanguageFor } = await import('./monacoSetup');
  const registry = languageRegistry([{ id: 'javascript', loader: async () => javascriptDefinition }]);

  const shownAs = editorLanguageFor(registry.api, 'javascript', 10_485_760);
  expect(editorLanguageFor(registry.api, 'javascript', 2_000_000)).toBe(shownAs);
  expect(registry.registered).toEqual([shownAs]);

  expect(await registry.tokenizers.get(shownAs)!.create()).toBe(javascriptDefinition.language);
  registry.encountered.get(shownAs)!();
  await vi.waitFor(() => expect(registry.configurations.get(shownAs)).toBe(javascriptDefinition.conf));
});
