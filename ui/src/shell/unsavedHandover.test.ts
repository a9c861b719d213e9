import { act, renderHook } from '@testing-library/react';
import { HANDOVER_PAUSE } from '../tabs/unsavedHandover';
import { advance, fakeClockBetweenTests } from '../test/clock';
import { installFakeDisk, type FakeDiskOptions } from '../test/fakeDisk';
import { SESSION_RESTORE_DELAY, useEditorState } from './useEditorState';

const files = { '/x/a.txt': { content: 'a', modified: 1 }, '/x/b.txt': { content: 'b', modified: 1 } };
const entry = (path: string) => ({ path, cursor_line: 1, cursor_column: 1 });

fakeClockBetweenTests();

async function started(options: FakeDiskOptions, kept: unknown[] = []) {
  const disk = installFakeDisk(files, options);
  disk.host.on('plugin:page|kept', () => kept);
  const hook = renderHook(() => useEditorState());
  await advance(SESSION_RESTORE_DELAY);
  const handovers = () => disk.host.calls.filter((c) => c.cmd.startsWith('plugin:page|keep') || c.cmd === 'plugin:page|forget');
  const tab = (title: string) => hook.result.current.tabs.find((t) => t.title === title)!;
  return { disk, ...hook, handovers, tab };
}

test('an edit reaches the host once the edits pause, as one handover of the latest text', async () => {
  const { result, handovers, tab } = await started({ session: [entry('/x/a.txt')] });
  const id = tab('a.txt').id;
  act(() => result.current.updateTabContent(id, 'ab'));
  await advance(HANDOVER_PAUSE / 2);
  act(() => result.current.updateTabContent(id, 'abc'));
  await advance(HANDOVER_PAUSE - 1);
  expect(handovers()).toEqual([]);
  await advance(1);
  expect(handovers()).toEqual([
    { cmd: 'plugin:page|keep', args: { key: id, name: 'a.txt', path: '/x/a.txt', line: 1, column: 1, text: 'abc' } },
  ]);
  // Nothing changed since: nothing more goes.
  await advance(10 * HANDOVER_PAUSE);
  expect(handovers()).toHaveLength(1);
});

test('a caret moved after the handover goes without the text', async () => {
  const { result, handovers, tab } = await started({ session: [entry('/x/a.txt')] });
  const id = tab('a.txt').id;
  act(() => result.current.updateTabContent(id, 'a\nb'));
  await advance(HANDOVER_PAUSE);
  act(() => result.current.noteCaretMove(id, 2, 2));
  await advance(HANDOVER_PAUSE);
  expect(handovers().map((c) => c.args)).toEqual([
    { key: id, name: 'a.txt', path: '/x/a.txt', line: 1, column: 1, text: 'a\nb' },
    { key: id, name: 'a.txt', path: '/x/a.txt', line: 2, column: 2 },
  ]);
});

test('saving or closing a tab drops its kept text; a clean tab is never handed over', async () => {
  const { result, handovers, tab } = await started({ session: [entry('/x/a.txt'), entry('/x/b.txt')] });
  const a = tab('a.txt').id;
  const b = tab('b.txt').id;
  act(() => result.current.updateTabContent(a, 'a2'));
  act(() => result.current.updateTabContent(b, 'b2'));
  await advance(HANDOVER_PAUSE);
  expect(handovers().map((c) => c.args.key)).toEqual([a, b]);

  await act(() => result.current.saveFile(a));
  await advance(HANDOVER_PAUSE);
  act(() => result.current.closeTab(b));
  await advance(HANDOVER_PAUSE);
  expect(handovers().slice(2)).toEqual([
    { cmd: 'plugin:page|forget', args: { key: a } },
    { cmd: 'plugin:page|forget', args: { key: b } },
  ]);
});

test('after the page is loaded anew, the kept texts come back unsaved with their caret, and become its own', async () => {
  const kept = [
    { key: 'old-1', name: 'a.txt', path: '/x/a.txt', text: 'a edited', line: 1, column: 9 },
    { key: 'old-2', name: 'Untitled-3', path: null, text: 'draft', line: 1, column: 6 },
    { key: 'old-3', name: 'gone.txt', path: '/x/gone.txt', text: 'still here', line: 1, column: 3 },
  ];
  const { result, handovers, tab } = await started({ session: [entry('/x/a.txt'), entry('/x/b.txt')] }, kept);
  expect(result.current.tabs.map((t) => [t.title, t.path, t.content, t.isDirty, t.cursorLine, t.cursorColumn])).toEqual([
    ['a.txt', '/x/a.txt', 'a edited', true, 1, 9],
    ['b.txt', '/x/b.txt', 'b', false, 1, 1],
    ['Untitled-3', null, 'draft', true, 1, 6],
    // A file that cannot be opened again keeps its text, unsaved, in a tab without a path.
    ['gone.txt', null, 'still here', true, 1, 3],
  ]);
  // The new page keeps them under its own tabs first, then lets the old copies go.
  const calls = handovers().map((c) => `${c.cmd.slice('plugin:page|'.length)} ${c.args.key}`);
  expect(calls).toEqual([
    `keep ${tab('a.txt').id}`,
    `keep ${tab('Untitled-3').id}`,
    `keep ${tab('gone.txt').id}`,
    'forget old-1',
    'forget old-2',
    'forget old-3',
  ]);
  expect(handovers()[0].args.text).toBe('a edited');
});

test('a first start asks for kept texts once and finds none', async () => {
  const { disk, result } = await started({});
  expect(disk.calls('plugin:page|kept')).toHaveLength(1);
  expect(result.current.tabs.map((t) => t.title)).toEqual(['Untitled-1']);
});
