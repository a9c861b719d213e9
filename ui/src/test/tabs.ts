import type { Tab } from '../records/tab';
import { untitledTab } from '../tabs/useTabs';

/** A clean saved tab for component tests, titled by its id; `fields` override any part of it. */
export function makeTab(fields: Partial<Tab> & { id: string }): Tab {
  return { ...untitledTab(fields.id, fields.id), isUntitled: false, ...fields };
}
