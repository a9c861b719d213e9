import { untitledTab } from '../hooks/useTabs';
import type { Tab } from '../types';

/** A clean saved tab for component tests, titled by its id; `fields` override any part of it. */
export function makeTab(fields: Partial<Tab> & { id: string }): Tab {
  return { ...untitledTab(fields.id, fields.id), isUntitled: false, ...fields };
}
