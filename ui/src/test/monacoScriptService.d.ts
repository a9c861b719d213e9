// The editor's script language service, its URI, its base worker, its view lines and its indent
// ranges, as the page tests drive them outside a worker and an editor. The package ships these
// modules without declarations.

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

declare module 'monaco-editor/editor/common/services/textModelSync/textModelSync.impl.js' {
  /** The worker's copy of a document. */
  export class MirrorModel {
    _wordenize(line: string, wordDefinition: RegExp): { start: number; end: number }[];
  }
}

declare module 'monaco-editor/editor/common/services/editorWebWorker.js' {
  type Change = { range: { startLineNumber: number; startColumn: number; endLineNumber: number; endColumn: number }; text: string };
  /** The editor's base worker, as its requests reach it. */
  export class EditorWorker {
    $acceptNewModel(data: { url: string; versionId: number; lines: string[]; EOL: string }): void;
    $acceptModelChanged(url: string, event: { changes: Change[]; versionId: number; eol?: string }): void;
    $textualSuggest(urls: string[], leadingWord: string | undefined, wordDef: string, wordDefFlags: string): Promise<{ words: string[] }>;
  }
}

declare module 'monaco-editor/editor/common/viewModel/monospaceLineBreaksComputer.js' {
  /** Where the lines of a monospaced font break when they wrap. */
  export class MonospaceLineBreaksComputerFactory {
    constructor(breakBeforeChars: string, breakAfterChars: string);
    createLineBreaksComputer(...args: unknown[]): unknown;
  }
}

declare module 'monaco-editor/editor/common/viewModel/viewModelLines.js' {
  /** The view's projection of a model's lines. */
  export class ViewModelLinesFromProjectedModel {
    constructor(
      editorId: number,
      model: unknown,
      domLineBreaksComputerFactory: unknown,
      monospaceLineBreaksComputerFactory: unknown,
      fontInfo: unknown,
      tabSize: number,
      wrappingStrategy: unknown,
      wrappingColumn: number,
      wrappingIndent: number,
      wordBreak: string,
      wrapOnEscapedLineFeeds: boolean,
      useTwoCellFullwidthCharacters: boolean,
    );
    readonly modelLineProjections: readonly unknown[];
    getViewLineCount(): number;
    getViewLineContent(viewLineNumber: number): string;
  }
}

declare module 'monaco-editor/editor/contrib/folding/browser/indentRangeProvider.js' {
  interface FoldingRegions {
    readonly length: number;
    getStartLineNumber(index: number): number;
    getEndLineNumber(index: number): number;
  }
  export function computeRanges(
    model: {
      getLineCount(): number;
      getLineContent(lineNumber: number): string;
      getOptions(): { tabSize: number };
      onDidChangeContent(
        listener: (event: { isFlush: boolean; changes: { range: { startLineNumber: number; endLineNumber: number }; text: string }[] }) => void,
      ): unknown;
    },
    offSide: boolean,
    markers?: { start: RegExp; end: RegExp },
    limit?: { limit: number; update(computed: number, limited: number | false): void },
  ): FoldingRegions;
}
