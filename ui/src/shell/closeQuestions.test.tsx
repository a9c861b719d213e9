// Closing a tab or the window with unsaved text asks first, in the page's own dialog.

import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { resetAppBetweenTests, settle, startApp, user } from '../test/app';

vi.mock('../editor/MonacoEditor', async () => ({ MonacoEditor: (await import('../test/fakeMonaco')).FakeEditorComponent }));
vi.mock('../editor/monacoSetup', async () => (await import('../test/fakeMonaco')).fakeMonacoSetup);

resetAppBetweenTests();

const NOTES = '/w/notes.txt';

/** The editor with notes.txt restored and typed into, so that its text is unsaved. */
async function startEdited() {
  const app = await startApp({ [NOTES]: { content: 'draft', modified: 1 } }, { session: [{ path: NOTES }] });
  await waitFor(() => expect(app.view.container.querySelector('.editor-panel')).not.toBeNull());
  act(() => app.editor().type('draft, changed', { lineNumber: 1, column: 15 }));
  const tabNames = () => [...app.view.container.querySelectorAll('.tab .tab-name')].map((t) => t.textContent);
  return { ...app, tabNames };
}

const question = () => screen.queryByRole('dialog');
const pressCtrlW = () => fireEvent.keyDown(window, { key: 'w', ctrlKey: true });
const button = (name: string) => within(screen.getByRole('dialog')).getByRole('button', { name });

describe('closing a tab with unsaved text', () => {
  test('asks in the modal style, with Save focused', async () => {
    const { view } = await startEdited();
    pressCtrlW();
    const dialog = await screen.findByRole('dialog');
    expect(dialog).toHaveClass('modal');
    expect(dialog.closest('.modal-overlay')).not.toBeNull();
    expect(within(dialog).getByText('Do you want to save the changes to notes.txt?')).toBeInTheDocument();
    expect(within(dialog).getAllByRole('button').map((b) => b.textContent)).toEqual(['×', 'Save', "Don't Save", 'Cancel']);
    expect(button('Save')).toHaveClass('modal-button', 'primary');
    expect(button('Save')).toHaveFocus();
    expect(view.container.querySelectorAll('.tab')).toHaveLength(1);
  });

  test.each([
    ['Cancel', () => fireEvent.click(button('Cancel'))],
    ['Escape', () => fireEvent.keyDown(button('Save'), { key: 'Escape' })],
    ['the close button', () => fireEvent.click(button('×'))],
  ])('%s keeps the tab and its text, and writes nothing', async (_how, answer) => {
    const { disk, editor, tabNames } = await startEdited();
    fireEvent.click(document.querySelector('.tab .tab-close')!);
    await screen.findByRole('dialog');
    act(answer);
    await settle();
    expect(question()).toBeNull();
    expect(tabNames()).toEqual(['●notes.txt']);
    expect(editor().getModel()!.getValue()).toBe('draft, changed');
    expect(disk.calls('write_file_content')).toEqual([]);
  });

  test("Don't Save closes the tab and leaves the file as it was", async () => {
    const { disk, view } = await startEdited();
    pressCtrlW();
    fireEvent.click(await screen.findByRole('button', { name: "Don't Save" }));
    await waitFor(() => expect(view.container.querySelector('.welcome-screen')).not.toBeNull());
    expect(disk.files.get(NOTES)?.content).toBe('draft');
    expect(disk.calls('write_file_content')).toEqual([]);
  });

  test('the Save button saves the text, then closes the tab', async () => {
    const { disk, view } = await startEdited();
    pressCtrlW();
    await screen.findByRole('dialog');
    fireEvent.click(button('Save'));
    await waitFor(() => expect(view.container.querySelector('.welcome-screen')).not.toBeNull());
    expect(disk.files.get(NOTES)?.content).toBe('draft, changed');
    expect(question()).toBeNull();
  });

  // Tab presses from the question's first focus (Save) to the button; Enter then presses it.
  test.each([
    ['Save', 0, 'closed', 'draft, changed'],
    ["Don't Save", 1, 'closed', 'draft'],
    ['Cancel', 2, 'kept', 'draft'],
    ['the close button', 3, 'kept', 'draft'],
  ])('Enter on %s presses that button', async (_name, tabs, tab, onDisk) => {
    const { disk, view } = await startEdited();
    pressCtrlW();
    await waitFor(() => expect(button('Save')).toHaveFocus());
    const u = user();
    for (let press = 0; press < tabs; press++) await u.tab();
    await u.keyboard('{Enter}');
    await settle();
    expect(question()).toBeNull();
    expect(view.container.querySelectorAll('.tab')).toHaveLength(tab === 'kept' ? 1 : 0);
    expect(disk.files.get(NOTES)?.content).toBe(onDisk);
  });

  test('Enter with the focus on no button means Save', async () => {
    const { disk, view } = await startEdited();
    pressCtrlW();
    const dialog = await screen.findByRole('dialog');
    act(() => dialog.querySelector<HTMLElement>('.save-changes-message')!.click());
    act(() => dialog.focus());
    fireEvent.keyDown(dialog, { key: 'Enter' });
    await waitFor(() => expect(view.container.querySelector('.welcome-screen')).not.toBeNull());
    expect(disk.files.get(NOTES)?.content).toBe('draft, changed');
  });

  test('a save that fails keeps the tab, its text and the reason on screen', async () => {
    const { disk, tabNames, editor } = await startEdited();
    disk.host.on('write_file_content', () => {
      throw 'Failed to write file: Permission denied (os error 13)';
    });
    pressCtrlW();
    fireEvent.click(await screen.findByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Failed to save file: Failed to write file: Permission denied (os error 13)')).toBeInTheDocument();
    expect(tabNames()).toEqual(['●notes.txt']);
    expect(editor().getModel()!.getValue()).toBe('draft, changed');
  });

  test('keys pressed while it shows reach neither the shortcuts nor a second question', async () => {
    const { disk } = await startEdited();
    pressCtrlW();
    const save = await screen.findByRole('button', { name: 'Save' });
    fireEvent.keyDown(save, { key: 's', ctrlKey: true });
    pressCtrlW();
    await settle();
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(disk.calls('write_file_content')).toEqual([]);
  });
});

describe('closing an untitled tab', () => {
  test('whose text is empty closes without a question, even after it was typed into', async () => {
    const { view, editor } = await startApp();
    act(() => editor().type('gone again', { lineNumber: 1, column: 11 }));
    act(() => editor().type('', { lineNumber: 1, column: 1 }));
    expect(view.container.querySelector('.tab.active .dirty-indicator')).not.toBeNull();
    pressCtrlW();
    await waitFor(() => expect(view.container.querySelector('.welcome-screen')).not.toBeNull());
    expect(question()).toBeNull();
  });

  test('with text asks, and Save closes it only once a file was chosen in the save dialog', async () => {
    const { view, editor, disk } = await startApp({}, { dialogPath: null });
    act(() => editor().type('keep me', { lineNumber: 1, column: 8 }));
    pressCtrlW();
    expect(await screen.findByText('Do you want to save the changes to Untitled-1?')).toBeInTheDocument();
    fireEvent.click(button('Save'));
    await settle();
    expect(disk.calls('save_file_dialog')).toEqual([{ defaultName: 'Untitled-1.txt' }]);
    expect(view.container.querySelectorAll('.tab')).toHaveLength(1);

    disk.host.on('save_file_dialog', () => '/w/kept.txt');
    pressCtrlW();
    fireEvent.click(await screen.findByRole('button', { name: 'Save' }));
    await waitFor(() => expect(view.container.querySelector('.welcome-screen')).not.toBeNull());
    expect(disk.files.get('/w/kept.txt')?.content).toBe('keep me');
  });
});

describe('closing the window', () => {
  test('with nothing unsaved goes at once, without a question', async () => {
    const { disk } = await startApp({ [NOTES]: { content: 'draft', modified: 1 } }, { session: [{ path: NOTES }] });
    let agreed: boolean | undefined;
    await act(async () => {
      agreed = await disk.host.requestClose();
    });
    expect(agreed).toBe(true);
    expect(question()).toBeNull();
  });

  /** Two unsaved tabs (notes.txt and an untitled one) and a clean one; the window is asked to close. */
  async function closeWithUnsaved(dialogPath: string | null) {
    const clean = '/w/clean.txt';
    const app = await startApp(
      { [NOTES]: { content: 'draft', modified: 1 }, [clean]: { content: 'as is', modified: 1 } },
      { session: [{ path: NOTES }, { path: clean }], dialogPath },
    );
    await waitFor(() => expect(app.view.container.querySelectorAll('.tab')).toHaveLength(2));
    fireEvent.click(screen.getByText('notes.txt'));
    await settle();
    act(() => app.editor().type('draft, changed', { lineNumber: 1, column: 15 }));
    fireEvent.keyDown(window, { key: 'n', ctrlKey: true });
    await settle();
    act(() => app.editor().type('new words', { lineNumber: 1, column: 10 }));
    let agreed: boolean | undefined;
    let answered = false;
    act(() => {
      void app.disk.host.requestClose().then((value) => {
        agreed = value;
        answered = true;
      });
    });
    const dialog = await screen.findByRole('dialog');
    return { ...app, dialog, agreed: () => agreed, answered: () => answered };
  }

  test('asks once, listing every unsaved document, with Save All, Don\'t Save and Cancel', async () => {
    const { dialog, answered } = await closeWithUnsaved(null);
    expect(within(dialog).getByText('Do you want to save the changes to the following files?')).toBeInTheDocument();
    expect(within(dialog).getAllByRole('listitem').map((item) => item.textContent)).toEqual(['notes.txt', 'Untitled-1']);
    expect(within(dialog).getAllByRole('button').map((b) => b.textContent)).toEqual(['×', 'Save All', "Don't Save", 'Cancel']);
    await settle();
    expect(answered()).toBe(false);
  });

  test.each([
    ['Cancel', false],
    ["Don't Save", true],
  ])('%s answers %s and writes nothing', async (name, agreed) => {
    const result = await closeWithUnsaved(null);
    fireEvent.click(within(result.dialog).getByRole('button', { name }));
    await waitFor(() => expect(result.answered()).toBe(true));
    expect(result.agreed()).toBe(agreed);
    expect(result.disk.calls('write_file_content')).toEqual([]);
    expect(result.view.container.querySelectorAll('.tab')).toHaveLength(3);
  });

  test('Save All writes every unsaved document, then lets the window close', async () => {
    const result = await closeWithUnsaved('/w/new.txt');
    fireEvent.click(within(result.dialog).getByRole('button', { name: 'Save All' }));
    await waitFor(() => expect(result.answered()).toBe(true));
    expect(result.agreed()).toBe(true);
    expect(result.disk.files.get(NOTES)?.content).toBe('draft, changed');
    expect(result.disk.files.get('/w/new.txt')?.content).toBe('new words');
    expect(result.disk.calls('write_file_content').map((call) => call.path)).toEqual([NOTES, '/w/new.txt']);
  });

  test('Save All saves every document it can, names the one that failed, and keeps the window', async () => {
    const result = await closeWithUnsaved('/w/new.txt');
    result.disk.host.on('write_file_content', ({ path, content }) => {
      if (path === NOTES) throw 'Failed to write file: Permission denied (os error 13)';
      result.disk.files.set(path as string, { content: content as string, modified: 2 });
      return null;
    });
    fireEvent.click(within(result.dialog).getByRole('button', { name: 'Save All' }));
    await waitFor(() => expect(result.answered()).toBe(true));
    expect(result.agreed()).toBe(false);
    expect(result.disk.files.get('/w/new.txt')?.content).toBe('new words');
    expect(result.disk.files.get(NOTES)?.content).toBe('draft');
    const errors = [...document.querySelectorAll('.toast-error')].map((toast) => toast.textContent);
    expect(errors).toEqual(['❌Failed to save notes.txt: Failed to write file: Permission denied (os error 13)✕']);
    expect(result.view.container.querySelectorAll('.tab .dirty-indicator')).toHaveLength(1);
    expect(result.view.container.querySelector('.tab .dirty-indicator')!.parentElement).toHaveTextContent('notes.txt');
  });

  test('Save All names each document that failed, in one notification', async () => {
    const result = await closeWithUnsaved('/w/new.txt');
    result.disk.host.on('write_file_content', ({ path }) => {
      throw path === NOTES ? 'Failed to write file: Permission denied (os error 13)' : 'Failed to write file: No space left on device (os error 28)';
    });
    fireEvent.click(within(result.dialog).getByRole('button', { name: 'Save All' }));
    await waitFor(() => expect(result.answered()).toBe(true));
    expect(result.agreed()).toBe(false);
    expect(result.disk.calls('write_file_content').map((call) => call.path)).toEqual([NOTES, '/w/new.txt']);
    const errors = [...document.querySelectorAll('.toast-error .toast-message')].map((toast) => toast.textContent);
    expect(errors).toEqual([
      'Failed to save notes.txt: Failed to write file: Permission denied (os error 13); ' +
        'Untitled-1: Failed to write file: No space left on device (os error 28)',
    ]);
  });

  test('Save All leaves a read-only document alone, names it, and keeps the window', async () => {
    // Opened read-only for its NUL byte, then changed by the editor (as a user who turned it off
    // and on again would have).
    const app = await startApp({ [NOTES]: { content: 'dra\u0000ft', modified: 1 } }, { session: [{ path: NOTES }] });
    await waitFor(() => expect(app.view.container.querySelector('.editor-panel')).not.toBeNull());
    act(() => app.editor().type('dra\u0000ft, changed', { lineNumber: 1, column: 16 }));
    let agreed: boolean | undefined;
    act(() => {
      void app.disk.host.requestClose().then((value) => {
        agreed = value;
      });
    });
    fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Save All' }));
    await waitFor(() => expect(agreed).toBe(false));
    expect(app.disk.calls('write_file_content')).toEqual([]);
    const errors = [...document.querySelectorAll('.toast-error .toast-message')].map((toast) => toast.textContent);
    expect(errors).toEqual(['Failed to save notes.txt: the document is read-only. Turn off Read-Only to save it.']);
  });

  test('Save All keeps the window when a save dialog is cancelled', async () => {
    const result = await closeWithUnsaved(null);
    fireEvent.click(within(result.dialog).getByRole('button', { name: 'Save All' }));
    await waitFor(() => expect(result.answered()).toBe(true));
    expect(result.agreed()).toBe(false);
    expect(result.disk.files.get(NOTES)?.content).toBe('draft, changed');
    expect(result.view.container.querySelectorAll('.tab .dirty-indicator')).toHaveLength(1);
  });

  test("replaces a tab's question that was showing, which counts as Cancel", async () => {
    const { disk, tabNames } = await startEdited();
    pressCtrlW();
    await screen.findByText('Do you want to save the changes to notes.txt?');
    let agreed: boolean | undefined;
    act(() => {
      void disk.host.requestClose().then((value) => (agreed = value));
    });
    expect(await screen.findByText('Do you want to save the changes to the following files?')).toBeInTheDocument();
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    fireEvent.click(button('Cancel'));
    await waitFor(() => expect(agreed).toBe(false));
    expect(tabNames()).toEqual(['●notes.txt']);
  });
});
