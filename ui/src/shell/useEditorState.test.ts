import { act, renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { fileWatcher } from '../tabs/fileWatcher';
import { advance, fakeClockBetweenTests } from '../test/clock';
import { installFakeDisk, type FakeDiskOptions } from '../test/fakeDisk';
import { SESSION_RESTORE_DELAY, useEditorState } from './useEditorState';

const three = { '/x/a.txt': { content: 'a', modified: 1 }, '/x/b.txt': { content: 'b', modified: 1 }, '/x/c.txt': { content: 'c', modified: 1 } };
const entry = (path: string, line = 1, column = 1) => ({ path, cursor_line: line, cursor_column: column });

/** The host's answers arrive and the restore runs to its end, delay included. */
const restored = () => advance(SESSION_RESTORE_DELAY);

fakeClockBetweenTests();

async function started(files: Record<string, { content: string; modified: number }>, options: FakeDiskOptions) {
  const disk = installFakeDisk(files, options);
  const hook = renderHook(() => useEditorState());
  await restored();
  expect(hook.result.current.isLoading).toBe(false);
  return { disk, ...hook };
}

const titleOf = (state: ReturnType<typeof useEditorState>) => state.activeTab?.title;

describe('start-up', () => {
  test('a first start with no settings file and no session opens Untitled-1', async () => {
    const { result } = await started({}, { settings: () => { throw 'Failed to read settings: missing'; } });
    expect(result.current.tabs.map((t) => t.title)).toEqual(['Untitled-1']);
    expect(titleOf(result.current)).toBe('Untitled-1');
  });

  test('settings are read first, then the session, then each file in turn', async () => {
    const disk = installFakeDisk(three, { session: [entry('/x/a.txt', 3, 4), entry('/x/b.txt')] });
    let answerSettings!: (value: unknown) => void;
    disk.host.on('read_settings', () => new Promise((resolve) => (answerSettings = resolve)));
    const { result } = renderHook(() => useEditorState());
    await restored();
    expect(disk.host.calls.map((c) => c.cmd)).toEqual(['read_settings']);
    expect(result.current.isLoading).toBe(true);
    await act(async () => answerSettings({ activeTabPath: null }));
    await restored();
    expect(result.current.tabs).toHaveLength(2);
    const order = disk.host.calls.map((c) => `${c.cmd} ${(c.args.path as string) ?? ''}`.trim());
    expect(order.filter((c) => !c.startsWith('get_file_metadata'))).toEqual([
      'read_settings',
      'get_last_session',
      'read_file_content /x/a.txt',
      'add_recent_file /x/a.txt',
      'read_file_content /x/b.txt',
      'add_recent_file /x/b.txt',
      // What a page whose process ended left unsaved, kept by the host: nothing here.
      'plugin:page|kept',
    ]);
    expect(result.current.tabs[0]).toMatchObject({ cursorLine: 3, cursorColumn: 4, scrollTop: 0, scrollLeft: 0 });
    expect(disk.recent).toEqual(['/x/b.txt', '/x/a.txt']);
  });

  test.each([
    ['the stored active path', '/x/b.txt', 'b.txt'],
    ['no stored active path: the first tab', null, 'a.txt'],
    ['an empty stored active path: the first tab', '', 'a.txt'],
    ['the active path of a file that failed: the last restored', '/x/gone.txt', 'c.txt'],
  ])('after the restore the active tab is %s', async (_what, activeTabPath, title) => {
    const session = [entry('/x/a.txt'), entry('/x/gone.txt'), entry('/x/b.txt'), entry('/x/c.txt')];
    const { result } = await started(three, { session, settings: { activeTabPath } });
    expect(result.current.tabs.map((t) => t.title)).toEqual(['a.txt', 'b.txt', 'c.txt']);
    expect(titleOf(result.current)).toBe(title);
    expect(console.error).toHaveBeenCalledWith('Failed to restore file:', '/x/gone.txt', expect.any(Error));
  });

  test('the active tab is chosen only after the restore delay', async () => {
    installFakeDisk(three, { session: [entry('/x/a.txt'), entry('/x/b.txt')], settings: { activeTabPath: '/x/a.txt' } });
    const { result } = renderHook(() => useEditorState());
    await advance(0);
    expect(result.current.tabs).toHaveLength(2);
    expect(titleOf(result.current)).toBe('b.txt');
    await advance(SESSION_RESTORE_DELAY - 1);
    expect(titleOf(result.current)).toBe('b.txt');
    await advance(1);
    expect(titleOf(result.current)).toBe('a.txt');
  });

  test('under strict mode the sequence still runs once', async () => {
    const disk = installFakeDisk(three, { session: [entry('/x/a.txt')] });
    const { result } = renderHook(() => useEditorState(), { wrapper: StrictMode });
    await restored();
    expect(result.current.tabs).toHaveLength(1);
    expect(disk.calls('read_settings')).toHaveLength(1);
    expect(disk.calls('read_file_content')).toHaveLength(1);
    expect(fileWatcher.watchedFiles.size).toBe(1);
  });

  test('a restore cut short by unmounting opens and watches nothing more', async () => {
    const disk = installFakeDisk(three, { session: [entry('/x/a.txt'), entry('/x/b.txt')] });
    let answer!: (value: unknown) => void;
    disk.host.on('get_last_session', () => new Promise((resolve) => (answer = resolve)));
    const { unmount } = renderHook(() => useEditorState());
    await advance(0);
    expect(disk.calls('get_last_session')).toHaveLength(1);
    unmount();
    await act(async () => answer([entry('/x/a.txt'), entry('/x/b.txt')]));
    await restored();
    expect(disk.calls('read_file_content')).toEqual([]);
    expect(fileWatcher.watchedFiles.size).toBe(0);
  });

  test('a session naming one path twice gives one tab', async () => {
    const { result } = await started(three, { session: [entry('/x/a.txt'), entry('/x/a.txt', 5)] });
    expect(result.current.tabs).toHaveLength(1);
    expect(result.current.tabs[0].cursorLine).toBe(1);
  });

  test('a session whose files all fail leaves no tab at all', async () => {
    const { result } = await started({}, { session: [entry('/x/gone.txt')] });
    expect(result.current.tabs).toEqual([]);
  });
});

describe('editing text', () => {
  test.each([
    ['html in an untitled plain-text tab', null, '<html><body>hello there</body></html>', 'html'],
    ['exactly 20 characters after trimming', null, '   <html>12345678901234   ', 'plaintext'],
    ['21 characters after trimming', null, '   <html>123456789012345   ', 'html'],
    ['html in a tab with a path', '/x/a.txt', '<html><body>hello there</body></html>', 'plaintext'],
  ])('%s gives %s', async (_what, path, text, language) => {
    const { result } = await started(path ? { [path]: { content: '', modified: 1 } } : {}, {
      session: path ? [entry(path)] : [],
    });
    const id = result.current.activeTabId!;
    act(() => result.current.updateTabContent(id, text));
    expect(result.current.activeTab).toMatchObject({ content: text, isDirty: true, language });
  });

  test('a language chosen by hand stops the guessing; plain text by hand allows it again', async () => {
    const { result } = await started({}, {});
    const id = result.current.activeTabId!;
    act(() => result.current.changeLanguage(id, 'markdown'));
    act(() => result.current.updateTabContent(id, '{"name": "qorvex", "version": 1}'));
    expect(result.current.activeTab?.language).toBe('markdown');
    act(() => result.current.changeLanguage(id, 'plaintext'));
    act(() => result.current.updateTabContent(id, '{"name": "qorvex", "version": 2}'));
    expect(result.current.activeTab?.language).toBe('json');
  });

  test('every update marks the tab dirty and labels its line ending afresh', async () => {
    const { result } = await started(three, { session: [entry('/x/a.txt')] });
    const id = result.current.activeTabId!;
    act(() => result.current.updateTabContent(id, 'a'));
    expect(result.current.activeTab).toMatchObject({ isDirty: true, eol: 'LF' });
    act(() => result.current.updateTabContent(id, 'one\r\ntwo'));
    expect(result.current.activeTab?.eol).toBe('CRLF');
  });
});

test('closing the window stores the saved files and the active path', async () => {
  const { disk, result } = await started(three, { session: [entry('/x/a.txt'), entry('/x/b.txt')] });
  act(() => void result.current.createNewTab());
  window.dispatchEvent(new Event('beforeunload'));
  await advance(0);
  expect(disk.calls('save_session')).toEqual([
    {
      session: [
        { path: '/x/a.txt', cursor_line: 1, cursor_column: 1, scroll_top: 0, scroll_left: 0 },
        { path: '/x/b.txt', cursor_line: 1, cursor_column: 1, scroll_top: 0, scroll_left: 0 },
      ],
      activeTabPath: null,
    },
  ]);
});

test('unmounting ends every watch and the session saving', async () => {
  const { disk, unmount } = await started(three, { session: [entry('/x/a.txt')] });
  expect(fileWatcher.watchedFiles.size).toBe(1);
  unmount();
  expect(fileWatcher.watchedFiles.size).toBe(0);
  expect(fileWatcher.intervalId).toBeNull();
  window.dispatchEvent(new Event('beforeunload'));
  expect(disk.calls('save_session')).toEqual([]);
});

test('closing the tab shown in the right pane clears the pane, so Swap Panes brings nothing back', async () => {
  const { result } = await started(three, { session: [entry('/x/a.txt'), entry('/x/b.txt')] });
  const [a, b] = result.current.tabs;
  act(() => {
    result.current.setActiveTabId(a.id);
    result.current.openInRightPane(b.id);
  });
  act(() => result.current.closeTab(b.id));
  expect(result.current).toMatchObject({ splitViewEnabled: true, rightPaneTabId: null });
  expect(result.current.swapPanes(a.id)).toBeUndefined();
});

test("Ignore accepts the file's present time and clears the mark, leaving the text", async () => {
  const { disk, result } = await started(three, { session: [entry('/x/a.txt')] });
  const id = result.current.activeTabId!;
  disk.files.set('/x/a.txt', { content: 'theirs', modified: 9 });
  await act(() => fileWatcher.checkAllFiles());
  expect(result.current.activeTab?.externallyModified).toBe(true);
  await act(() => result.current.ignoreExternalChange(id));
  expect(result.current.activeTab).toMatchObject({ externallyModified: false, content: 'a' });
  await act(() => fileWatcher.checkAllFiles());
  expect(result.current.activeTab?.externallyModified).toBe(false);
});
