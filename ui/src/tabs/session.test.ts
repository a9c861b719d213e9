import description from '../../../src/lib/settings/settings_fields.json';
import type { Tab } from '../records/tab';
import { sessionToStore } from './session';
import { untitledTab } from './useTabs';

const saved = (id: string, path: string): Tab => ({
  ...untitledTab(id, path),
  path,
  cursorLine: 4,
  cursorColumn: 2,
  scrollTop: 30,
  scrollLeft: 5,
});
const tabs = [saved('a', '/x/a.txt'), untitledTab('u', 'Untitled-1'), saved('b', '/x/b.txt')];

test.each([
  ['a saved tab is active', 'b', { activeTabPath: '/x/b.txt' }],
  ['an untitled tab is active', 'u', { activeTabPath: null }],
  ['no tab is active', null, { activeTabPath: null }],
  ['the active id names no tab', 'ghost', {}],
])('the session keeps the saved tabs in order when %s', (_what, activeId, active) => {
  const entry = (path: string) => ({ path, cursor_line: 4, cursor_column: 2, scroll_top: 30, scroll_left: 5 });
  expect(sessionToStore(tabs, activeId)).toStrictEqual({ session: [entry('/x/a.txt'), entry('/x/b.txt')], ...active });
});

test('a stored session document carries every key the host reads of one, but the untitled flag the page never sets', () => {
  const sessionFields: { key: string }[] = description.SessionFile;
  const tab = { ...untitledTab('a', 'a.txt'), path: '/x/a.txt' };
  const [stored] = sessionToStore([tab], null).session;
  expect(Object.keys(stored)).toEqual(sessionFields.map((field) => field.key).filter((key) => key !== 'is_untitled'));
});
