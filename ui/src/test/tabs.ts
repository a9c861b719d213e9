import type { Tab } from '../types';

/** A clean saved tab for component tests; `fields` override any part of it. */
export function makeTab(fields: Partial<Tab> & { id: string }): Tab {
  return {
    path: null,
    title: fields.id,
    content: '',
    cursorLine: 1,
    cursorColumn: 1,
    isDirty: false,
    language: 'plaintext',
    isReadOnly: false,
    encoding: 'UTF-8',
    eol: 'LF',
    scrollTop: 0,
    scrollLeft: 0,
    isUntitled: false,
    externallyModified: false,
    ...fields,
  };
}
