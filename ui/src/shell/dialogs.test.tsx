// The dialogs and the palette as the shell mounts them: what a user does reaches the documents.

import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { resetAppBetweenTests, startApp, user } from '../test/app';
import type { FakeFile } from '../test/fakeDisk';

vi.mock('../editor/MonacoEditor', async () => ({ MonacoEditor: (await import('../test/fakeMonaco')).FakeEditorComponent }));
vi.mock('../editor/monacoSetup', async () => (await import('../test/fakeMonaco')).fakeMonacoSetup);

async function startWith(path: string, file: FakeFile) {
  const app = await startApp({ [path]: file }, { session: [{ path }] });
  await waitFor(() => expect(app.view.container.querySelector('.editor-panel')).not.toBeNull());
  return app;
}

resetAppBetweenTests();

test('Ctrl+Shift+P opens the palette, and Format JSON replaces the text as one edit', async () => {
  const { editor, view } = await startWith('/w/data.json', { content: '{"b":1,"a":[true]}', modified: 1 });
  fireEvent.keyDown(window, { key: 'P', ctrlKey: true, shiftKey: true });
  await user().type(screen.getByPlaceholderText('Type a command...'), 'format json{Enter}');

  const formatted = '{\n  "b": 1,\n  "a": [\n    true\n  ]\n}';
  await waitFor(() => expect(editor().getModel()!.getValue()).toBe(formatted));
  expect(editor().getModel()!.history).toEqual(['{"b":1,"a":[true]}', formatted]);
  expect(view.container.querySelector('.tab.active .dirty-indicator')).not.toBeNull();
  expect(screen.getByText('JSON formatted successfully')).toBeInTheDocument();
  expect(screen.queryByPlaceholderText('Type a command...')).toBeNull();
});

test('a tool that fails leaves the text alone and says why', async () => {
  const { editor } = await startWith('/w/data.json', { content: '{"a":1,"a":2}', modified: 1 });
  fireEvent.keyDown(window, { key: 'P', ctrlKey: true, shiftKey: true });
  await user().type(screen.getByPlaceholderText('Type a command...'), 'sort{Enter}');
  expect(await screen.findByText('Failed to sort JSON keys: Duplicate key "a" at line 1, column 8')).toBeInTheDocument();
  expect(editor().getModel()!.history).toEqual(['{"a":1,"a":2}']);
});

test('recording Ctrl+W as a shortcut does not close a tab with unsaved text', async () => {
  const { disk, editor, view } = await startWith('/w/notes.txt', { content: 'draft', modified: 1 });
  act(() => editor().type('draft, changed', { lineNumber: 1, column: 15 }));
  act(() => disk.host.emit('menu-shortcuts', null));
  const closeTabField = await screen.findByRole('textbox', { name: 'Close Tab' });
  await user().click(closeTabField);
  fireEvent.keyDown(closeTabField, { key: 'w', ctrlKey: true });
  expect(closeTabField).toHaveValue('Cmd+W');
  expect(view.container.querySelectorAll('.tab')).toHaveLength(1);
  expect(editor().getModel()!.getValue()).toBe('draft, changed');
});

test('Go to Line moves the caret to the line, column 1', async () => {
  const content = Array.from({ length: 120 }, (_, i) => `line ${i + 1}`).join('\n');
  const { editor } = await startWith('/w/long.txt', { content, modified: 1 });
  fireEvent.keyDown(window, { key: 'g', ctrlKey: true });
  await user().type(screen.getByPlaceholderText('Line number (1-120)'), '120{Enter}');
  await waitFor(() => expect(editor().getPosition()).toEqual({ lineNumber: 120, column: 1 }));
  expect(screen.queryByPlaceholderText('Line number (1-120)')).toBeNull();
});

test('a setting saved in the dialog is written to the host', async () => {
  const { disk, settingsWritten } = await startWith('/w/a.txt', { content: 'a', modified: 1 });
  act(() => disk.host.emit('menu-preferences', null));
  await user().selectOptions(await screen.findByLabelText('Font Family'), 'Fira Code');
  await user().click(screen.getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(settingsWritten().at(-1)).toMatchObject({ fontFamily: 'Fira Code', fontSize: 14 }));
});
