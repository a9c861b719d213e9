import { fileName } from '../common/paths';
import type { Tab } from '../records/tab';

const APP_NAME = 'QORVEX Editor';

/** "● name - QORVEX Editor" while unsaved; an untitled tab shows as "Untitled", not its label. */
export function windowTitle(activeTab: Pick<Tab, 'path' | 'isDirty'> | null): string {
  if (!activeTab) return APP_NAME;
  const name = activeTab.path === null ? 'Untitled' : fileName(activeTab.path);
  return `${activeTab.isDirty ? '● ' : ''}${name} - ${APP_NAME}`;
}
