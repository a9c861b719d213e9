import { act, renderHook } from '@testing-library/react';
import type { Tab } from '../records/tab';
import { untitledTab, useTabs } from './useTabs';

function tab(id: string, path: string | null, title = id): Tab {
  return { ...untitledTab(id, title), path, isUntitled: path === null };
}

function withTabs(tabs: Tab[], activeId?: string) {
  const hook = renderHook(() => useTabs());
  act(() => {
    for (const t of tabs) hook.result.current.addTab(t);
    if (activeId) hook.result.current.setActiveTabId(activeId);
  });
  return hook;
}

const titles = (tabs: Tab[]) => tabs.map((t) => t.title);

describe('numbering new untitled tabs', () => {
  test.each([
    ['no tabs', 'Untitled-1', []],
    ['Untitled-2 and notes', 'Untitled-3', [tab('a', null, 'Untitled-2'), tab('b', null, 'notes')]],
    ['only notes', 'Untitled-1', [tab('a', null, 'notes')]],
    ['a number inside a longer title', 'Untitled-8', [tab('a', null, 'MyUntitled-7.txt')]],
    ['a leading zero', 'Untitled-10', [tab('a', null, 'Untitled-09')]],
    ['a gap is not filled', 'Untitled-4', [tab('a', null, 'Untitled-1'), tab('b', null, 'Untitled-3')]],
    ['tabs with a path never count', 'Untitled-1', [tab('a', '/x/Untitled-5', 'Untitled-5')]],
  ])('%s gives %s', (_what, expected, existing) => {
    const { result } = withTabs(existing);
    let id = '';
    act(() => {
      id = result.current.createNewTab();
    });
    expect(result.current.activeTab).toMatchObject({ id, title: expected, path: null, language: 'plaintext', eol: 'LF' });
    expect(result.current.tabs.at(-1)?.id).toBe(id);
  });

  test('a number becomes free again once its tab is saved', () => {
    const { result } = withTabs([]);
    act(() => {
      const id = result.current.createNewTab();
      result.current.updateTab(id, { path: '/x/a.txt', title: 'a.txt' });
    });
    act(() => void result.current.createNewTab());
    expect(titles(result.current.tabs)).toEqual(['a.txt', 'Untitled-1']);
  });

  test('tabs created one after another in one go are numbered in turn', () => {
    const { result } = withTabs([]);
    act(() => {
      result.current.createNewTab();
      result.current.createNewTab();
    });
    expect(titles(result.current.tabs)).toEqual(['Untitled-1', 'Untitled-2']);
  });
});

describe('closing a tab', () => {
  const abc = () => [tab('A', '/a'), tab('B', '/b'), tab('C', '/c')];
  test.each([
    ['the active last tab', 'C', 'C', 'B'],
    ['the active first tab', 'A', 'A', 'B'],
    ['the active middle tab', 'B', 'B', 'C'],
    ['another tab', 'A', 'B', 'A'],
  ])('closing %s makes the right tab active', (_what, active, closed, expected) => {
    const { result } = withTabs(abc(), active);
    act(() => result.current.closeTab(closed));
    expect(result.current.tabs.map((t) => t.id)).toEqual(['A', 'B', 'C'].filter((id) => id !== closed));
    expect(result.current.activeTabId).toBe(expected);
  });

  test('closing the only tab leaves none active', () => {
    const { result } = withTabs([tab('A', '/a')]);
    act(() => result.current.closeTab('A'));
    expect(result.current.tabs).toEqual([]);
    expect(result.current.activeTab).toBeNull();
  });
});

test.each([
  [0, 2, ['B', 'C', 'A']],
  [2, 0, ['C', 'A', 'B']],
  [1, 1, ['A', 'B', 'C']],
  [0, 5, ['A', 'B', 'C']],
])('reorderTabs from %i to %i gives %j and keeps the active tab', (from, to, order) => {
  const { result } = withTabs([tab('A', '/a'), tab('B', '/b'), tab('C', '/c')], 'B');
  act(() => result.current.reorderTabs(from, to));
  expect(result.current.tabs.map((t) => t.id)).toEqual(order);
  expect(result.current.activeTabId).toBe('B');
});

test('findTabByPath compares paths as exact strings', () => {
  const { result } = withTabs([tab('lower', 'c:\\A.txt'), tab('slash', 'C:/a.txt'), tab('exact', 'C:\\a.txt')]);
  expect(result.current.findTabByPath('C:\\a.txt')?.id).toBe('exact');
  expect(result.current.findTabByPath('C:\\A.TXT')).toBeUndefined();
});

test('changes touch only their own tab and only the fields they name', () => {
  const { result } = withTabs([tab('A', '/a'), tab('B', '/b')]);
  const before = result.current.tabs;
  act(() => {
    result.current.changeLanguage('A', 'json');
    result.current.toggleReadOnly('A');
    result.current.updateCursorPosition('A', 3, 7);
  });
  expect(result.current.tabs[0]).toMatchObject({ language: 'json', isReadOnly: true, cursorLine: 3, cursorColumn: 7, isDirty: false });
  expect(result.current.tabs[1]).toBe(before[1]);
  act(() => result.current.updateTabContent('A', 'hello'));
  expect(result.current.tabs[0]).toMatchObject({ content: 'hello', isDirty: true });
});

test('an unknown id changes nothing', () => {
  const { result } = withTabs([tab('A', '/a')], 'A');
  const before = result.current.tabs;
  act(() => {
    result.current.closeTab('nope');
    result.current.updateTab('nope', { title: 'x' });
    result.current.markExternallyModified('nope');
  });
  expect(result.current.tabs).toBe(before);
  expect(result.current.activeTabId).toBe('A');
});

test('marking an already-marked tab makes no new record', () => {
  const { result } = withTabs([tab('A', '/a')]);
  act(() => result.current.markExternallyModified('A'));
  const marked = result.current.tabs[0];
  expect(marked.externallyModified).toBe(true);
  act(() => result.current.markExternallyModified('A'));
  expect(result.current.tabs[0]).toBe(marked);
  act(() => result.current.clearExternalModification('A'));
  expect(result.current.tabs[0].externallyModified).toBe(false);
});

test('activeTab is null when the active id names no tab', () => {
  const { result } = withTabs([tab('A', '/a')]);
  act(() => result.current.setActiveTabId('ghost'));
  expect(result.current.activeTabId).toBe('ghost');
  expect(result.current.activeTab).toBeNull();
});
