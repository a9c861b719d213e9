import type { Tab } from '../types';

/**
 * The tab's text as the user has it now. Whatever must see the latest key press (a save, the
 * question before unsaved work is closed) reads it here and nowhere else.
 */
export function tabText(tab: Tab): string {
  return tab.content;
}
