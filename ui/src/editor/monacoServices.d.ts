// The editor's undo history, which the package ships without declarations: the part of it the
// page uses to make one undoable step of a change that spans two models.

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
