import type * as monaco from 'monaco-editor';

// The editor's own modules are not needed to check what the setup tells its services.
vi.mock('./monacoApi', () => ({ monaco: {} }));
vi.mock('@monaco-editor/react', () => ({ loader: { config: () => {} } }));

/** One language's defaults as the editor keeps them: the options last set win. */
function languageDefaults(diagnostics: monaco.typescript.DiagnosticsOptions) {
  let options = diagnostics;
  let eager = false;
  return {
    getDiagnosticsOptions: () => options,
    setDiagnosticsOptions: (next: monaco.typescript.DiagnosticsOptions) => void (options = next),
    setEagerModelSync: (value: boolean) => void (eager = value),
    get state() {
      return { options, eager };
    },
  };
}

test('TypeScript and JavaScript keep their checks but not the ones about files the editor does not hold', async () => {
  const { configureLanguageServices } = await import('./monacoSetup');
  const typescriptDefaults = languageDefaults({ noSemanticValidation: false, noSyntaxValidation: false });
  const javascriptDefaults = languageDefaults({ noSemanticValidation: true, noSyntaxValidation: false });
  const api = {
    json: { jsonDefaults: { setDiagnosticsOptions: vi.fn() } },
    typescript: { typescriptDefaults, javascriptDefaults },
  } as unknown as typeof monaco;

  configureLanguageServices(api);
  configureLanguageServices(api);

  expect(typescriptDefaults.state).toEqual({
    eager: true,
    options: { noSemanticValidation: false, noSyntaxValidation: false, diagnosticCodesToIgnore: [2307, 2792] },
  });
  expect(javascriptDefaults.state).toEqual({
    eager: true,
    options: { noSemanticValidation: true, noSyntaxValidation: false, diagnosticCodesToIgnore: [2307, 2792] },
  });
});
