// Modules of the editor that the package ships without declarations, as far as the page uses
// them: its undo history, to make one undoable step of a change that spans two models, and the
// indent measure of a line.

declare module 'monaco-editor/platform/instantiation/common/instantiation' {
  export interface ServiceIdentifier<T> {
    readonly type: T;
  }
}

declare module 'monaco-editor/platform/undoRedo/common/undoRedo' {
  import type { Uri } from 'monaco-editor';
  import type { ServiceIdentifier } from 'monaco-editor/platform/instantiation/common/instantiation';

  /** A step of several models' histories: undone and redone as one, from any of them. */
  export interface WorkspaceUndoRedoElement {
    readonly type: 1;
    readonly resources: readonly Uri[];
    readonly label: string;
    readonly code: string;
    undo(): void;
    redo(): void;
  }
  export interface UndoRedoService {
    pushElement(element: WorkspaceUndoRedoElement): void;
    removeElements(resource: Uri): void;
  }
  export const IUndoRedoService: ServiceIdentifier<UndoRedoService>;
}

declare module 'monaco-editor/editor/standalone/browser/standaloneServices' {
  import type { ServiceIdentifier } from 'monaco-editor/platform/instantiation/common/instantiation';

  export const StandaloneServices: { get<T>(id: ServiceIdentifier<T>): T };
}

declare module 'monaco-editor/editor/common/model/utils.js' {
  /** Columns of a line's leading white space, tabs to their stops; -1 for a line of white space only. */
  export function computeIndentLevel(line: string, tabSize: number): number;
}
