// The editor's script language service and its URI, as the page tests drive them outside a
// worker. The package ships these modules without declarations.

declare module 'monaco-editor/base/common/uri' {
  export { Uri as URI } from 'monaco-editor';
}

declare module 'monaco-editor/languages/features/typescript/tsWorker' {
  import type { Uri, typescript } from 'monaco-editor';

  interface Diagnostic {
    code: number;
    category: number;
    messageText: string | { messageText: string };
  }
  interface MirrorModel {
    uri: Uri;
    version: number;
    getValue(): string;
  }
  export class TypeScriptWorker {
    constructor(
      ctx: { getMirrorModels(): MirrorModel[] },
      createData: { compilerOptions: typescript.CompilerOptions; extraLibs: object; inlayHintsOptions: object },
    );
    getSyntacticDiagnostics(fileName: string): Promise<Diagnostic[]>;
    getSemanticDiagnostics(fileName: string): Promise<Diagnostic[]>;
  }
}
