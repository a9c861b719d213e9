// Typing into the page as a user does: what each key press costs, and what still sees every key.

import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { DEFAULT_SETTINGS } from '../records/settings';
import { fileWatcher } from '../tabs/fileWatcher';
import { pause, resetAppBetweenTests, startApp, user } from '../test/app';
import type { FakeFile } from '../test/fakeDisk';
import { FakeEditor, type FakeModel } from '../test/fakeMonaco';

vi.mock('../editor/MonacoEditor', async () => ({ MonacoEditor: (await import('../test/fakeMonaco')).FakeEditorComponent }));
vi.mock('../editor/monacoSetup', async () => (await import('../test/fakeMonaco')).fakeMonacoSetup);
// The tab bar stands for the shell: it renders exactly when the shell does.
const tabBar = vi.hoisted(() => ({ renders: 0 }));
vi.mock('../tabs/TabBar', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../tabs/TabBar')>();
  return {
    ...actual,
    TabBar: (props: Parameters<typeof actual.TabBar>[0]) => {
      tabBar.renders++;
      return actual.TabBar(props);
    },
  };
});


async function startWith(files: Record<string, FakeFile>, session: string[], settings: Partial<typeof DEFAULT_SETTINGS> = {}) {
  const app = await startApp(files, { session: session.map((path) => ({ path })), settings: { ...DEFAULT_SETTINGS, ...settings } });
  await waitFor(() => expect(app.view.container.querySelector('.editor-panel')).not.toBeNull());
  const model = () => app.editor().getModel() as FakeModel;
  /** One key at a time, each one appended where the caret is. */
  const typeKeys = (keys: string) => {
    for (const key of keys) {
      const text = model().value + key;
      const lines = text.split('\n');
      act(() => app.editor().type(text, { lineNumber: lines.length, column: lines.at(-1)!.length + 1 }));
    }
  };
  const counts = () => app.view.container.querySelector('[title="Character and Word Count"]')?.textContent;
  return { ...app, model, typeKeys, counts };
}

resetAppBetweenTests();

test('key presses never read the whole text; the title, the counts and a save still see every key', async () => {
  const { disk, model, typeKeys, counts, titles, view } = await startWith({ '/w/notes.txt': { content: 'one two', modified: 1 } }, [
    '/w/notes.txt',
  ]);
  expect(counts()).toBe('7 chars, 2 words');

  typeKeys(' three\nfour five six seven eight nine ten');
  const typed = 'one two three\nfour five six seven eight nine ten';
  expect(titles().at(-1)).toBe('● notes.txt - QORVEX Editor');
  await waitFor(() => expect(counts()).toBe(`${typed.length} chars, 10 words`));
  expect(screen.getByTitle('File Size')).toHaveTextContent(`${typed.length} B`);
  expect(screen.getByTitle('Line and Column')).toHaveTextContent('Ln 2, Col 35');
  expect(model().wholeTextReads).toBe(0);

  fireEvent.keyDown(window, { key: 's', ctrlKey: true });
  await waitFor(() => expect(disk.calls('write_file_content')).toEqual([{ path: '/w/notes.txt', content: typed }]));
  await waitFor(() => expect(titles().at(-1)).toBe('notes.txt - QORVEX Editor'));
  expect(view.container.querySelector('.tab.active .dirty-indicator')).toBeNull();
  // The save read the text once, and its check for keys typed meanwhile did not read it again.
  expect(model().wholeTextReads).toBe(1);
});

test('after the first, a key press renders the status bar and not the shell', async () => {
  const { editor, typeKeys, counts } = await startWith({ '/w/a.txt': { content: 'a', modified: 1 } }, ['/w/a.txt']);
  typeKeys('b');
  await pause(50);
  const before = tabBar.renders;
  typeKeys(' and twenty more keys');
  await waitFor(() => expect(counts()).toBe('23 chars, 5 words'));
  expect(screen.getByTitle('Line and Column')).toHaveTextContent('Ln 1, Col 24');
  expect(editor().getPosition()).toEqual({ lineNumber: 1, column: 24 });
  expect(tabBar.renders).toBe(before);
});

test('Go to Line moves the caret back to where the shell last showed it, after typing moved it on', async () => {
  const { editor, typeKeys } = await startWith({ '/w/a.txt': { content: 'one\ntwo', modified: 1 } }, ['/w/a.txt']);
  typeKeys(' three');
  expect(editor().getPosition()).toEqual({ lineNumber: 2, column: 10 });
  fireEvent.keyDown(window, { key: 'g', ctrlKey: true });
  await user().type(screen.getByPlaceholderText('Line number (1-2)'), '1{Enter}');
  await waitFor(() => expect(editor().getPosition()).toEqual({ lineNumber: 1, column: 1 }));
});

test('with autosave after a delay, typing on keeps putting the save off', async () => {
  const { disk, typeKeys } = await startWith({ '/w/a.txt': { content: 'a', modified: 1 } }, ['/w/a.txt'], {
    autosave: 'afterDelay',
    autosaveDelay: 400,
  });
  for (const key of 'bcdef') {
    typeKeys(key);
    await pause(150);
  }
  expect(disk.calls('write_file_content')).toEqual([]);
  await waitFor(() => expect(disk.calls('write_file_content')).toEqual([{ path: '/w/a.txt', content: 'abcdef' }]));
});

test('a key typed while a save is being written keeps the tab dirty', async () => {
  const { disk, typeKeys, titles } = await startWith({ '/w/a.txt': { content: 'a', modified: 1 } }, ['/w/a.txt']);
  let finishWrite!: () => void;
  disk.host.on('write_file_content', () => new Promise((resolve) => (finishWrite = () => resolve(null))));
  typeKeys('b');
  fireEvent.keyDown(window, { key: 's', ctrlKey: true });
  await waitFor(() => expect(disk.calls('write_file_content')).toEqual([{ path: '/w/a.txt', content: 'ab' }]));
  typeKeys('c');
  await act(async () => finishWrite());
  await pause(50);
  expect(titles().at(-1)).toBe('● a.txt - QORVEX Editor');
});

test('Reload brings back the text on disk even when it is the text the tab was opened with', async () => {
  const { disk, model, typeKeys, titles, view } = await startWith({ '/w/a.txt': { content: 'as on disk', modified: 1 } }, ['/w/a.txt']);
  typeKeys(', edited');
  // Another program writes the same text again.
  disk.files.set('/w/a.txt', { content: 'as on disk', modified: 5 });
  await act(() => fileWatcher.checkAllFiles());
  fireEvent.click(screen.getByRole('button', { name: 'Reload' }));
  await waitFor(() => expect(model().value).toBe('as on disk'));
  await waitFor(() => expect(titles().at(-1)).toBe('a.txt - QORVEX Editor'));
  expect(view.container.querySelector('.external-change-prompt')).toBeNull();
});

test('typed markup in an untitled tab switches its language once the key has painted', async () => {
  const { typeKeys } = await startWith({}, []);
  typeKeys('<html><body>hi</body>');
  await waitFor(() => expect(screen.getByTitle('Language')).toHaveTextContent('HTML'));
});

test('with the same tab in both panes, typing in the right pane reaches the left and marks the tab', async () => {
  const { editor, typeKeys, titles, view, counts } = await startWith({ '/w/a.txt': { content: 'left', modified: 1 } }, ['/w/a.txt']);
  fireEvent.keyDown(window, { key: '\\', ctrlKey: true });
  await waitFor(() => expect(view.container.querySelectorAll('.split-pane .editor-panel')).toHaveLength(2));
  const [left, right] = [view.container.querySelector('.split-pane-left'), editor()];
  expect(left).not.toBeNull();
  typeKeys(' and right');
  expect(right.getModel()!.getValue()).toBe('left and right');
  const leftEditor = FakeEditor.all.find((candidate) => candidate !== right)!;
  expect(leftEditor.getPosition()).toEqual(right.getPosition());
  expect(titles().at(-1)).toBe('● a.txt - QORVEX Editor');
  await waitFor(() => expect(counts()).toBe('14 chars, 3 words'));
});
