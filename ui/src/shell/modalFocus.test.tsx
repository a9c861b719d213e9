// The keyboard focus while a dialog or the palette shows, and where it goes once it closes.

import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { resetAppBetweenTests, settle, startApp, user } from '../test/app';

vi.mock('../editor/MonacoEditor', async () => ({ MonacoEditor: (await import('../test/fakeMonaco')).FakeEditorComponent }));
vi.mock('../editor/monacoSetup', async () => (await import('../test/fakeMonaco')).fakeMonacoSetup);

resetAppBetweenTests();

const NOTES = '/w/notes.json';

async function startWithNotes() {
  const app = await startApp({ [NOTES]: { content: '{"a":1}', modified: 1 } }, { session: [{ path: NOTES }] });
  await waitFor(() => expect(app.view.container.querySelector('.editor-panel')).not.toBeNull());
  return app;
}

type App = Awaited<ReturnType<typeof startWithNotes>>;
const box = () => screen.getByRole('dialog');
const focused = () => document.activeElement as HTMLElement;

interface ModalCase {
  name: string;
  open: (app: App) => void;
  /** What has the focus as it opens. */
  first: () => HTMLElement;
  close: () => Promise<void> | void;
}

const modals: ModalCase[] = [
  {
    name: 'Go to Line',
    open: () => fireEvent.keyDown(window, { key: 'g', ctrlKey: true }),
    first: () => screen.getByPlaceholderText('Line number (1-1)'),
    close: () => user().keyboard('{Escape}'),
  },
  {
    name: 'Settings',
    open: (app) => act(() => app.disk.host.emit('menu-preferences', null)),
    first: () => screen.getByLabelText('Theme'),
    close: () => user().keyboard('{Escape}'),
  },
  {
    name: 'Keyboard Shortcuts',
    open: (app) => act(() => app.disk.host.emit('menu-shortcuts', null)),
    first: box,
    close: () => user().click(screen.getByRole('button', { name: 'Cancel' })),
  },
  {
    name: 'the unsaved-changes question',
    open: (app) => {
      act(() => app.editor().type('{"a":2}', { lineNumber: 1, column: 8 }));
      fireEvent.keyDown(window, { key: 'w', ctrlKey: true });
    },
    first: () => screen.getByRole('button', { name: 'Save' }),
    close: () => user().click(screen.getByRole('button', { name: 'Cancel' })),
  },
  {
    name: 'the palette',
    open: () => fireEvent.keyDown(window, { key: 'P', ctrlKey: true, shiftKey: true }),
    first: () => screen.getByPlaceholderText('Type a command...'),
    close: () => user().keyboard('{Escape}'),
  },
];

describe.each(modals)('$name', ({ open, first, close }) => {
  test('takes the focus as it opens and keeps it through Tab and Shift+Tab', async () => {
    const app = await startWithNotes();
    expect(app.editor().hasTextFocus()).toBe(true);
    open(app);
    await waitFor(() => expect(first()).toHaveFocus());
    const text = app.editor().getModel()!.getValue();

    const u = user();
    const reached: HTMLElement[] = [];
    for (let press = 0; press < 6; press++) {
      await u.tab();
      reached.push(focused());
    }
    for (let press = 0; press < 6; press++) {
      await u.tab({ shift: true });
      reached.push(focused());
    }
    const outside = reached.filter((element) => !box().contains(element));
    expect(outside).toEqual([]);
    expect(app.editor().hasTextFocus()).toBe(false);
    expect(app.editor().getModel()!.getValue()).toBe(text);
  });

  test('gives the focus back to the editor as it closes', async () => {
    const app = await startWithNotes();
    open(app);
    await waitFor(() => expect(first()).toHaveFocus());
    await close();
    await settle();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(app.editor().hasTextFocus()).toBe(true);
  });
});

test('Tab goes round the controls of Go to Line, both ways', async () => {
  await startWithNotes();
  fireEvent.keyDown(window, { key: 'g', ctrlKey: true });
  const input = screen.getByPlaceholderText('Line number (1-1)');
  await waitFor(() => expect(input).toHaveFocus());
  const u = user();
  const names = async (shift: boolean) => {
    const seen: string[] = [];
    for (let press = 0; press < 4; press++) {
      await u.tab({ shift });
      seen.push(focused() === input ? 'input' : focused().textContent!);
    }
    return seen;
  };
  expect(await names(false)).toEqual(['Cancel', 'Go', '×', 'input']);
  expect(await names(true)).toEqual(['×', 'Go', 'Cancel', 'input']);
});

test('a dialog opened while the focus is outside any editor gives it to the editor shown', async () => {
  const app = await startWithNotes();
  act(() => focused().blur());
  expect(app.editor().hasTextFocus()).toBe(false);
  act(() => app.disk.host.emit('menu-goto', null));
  await user().keyboard('{Escape}');
  expect(app.editor().hasTextFocus()).toBe(true);
});

test('after Go to Line, typing goes into the text at that line', async () => {
  const content = 'one\ntwo\nthree';
  const app = await startApp({ '/w/three.txt': { content, modified: 1 } }, { session: [{ path: '/w/three.txt' }] });
  await waitFor(() => expect(app.view.container.querySelector('.editor-panel')).not.toBeNull());
  fireEvent.keyDown(window, { key: 'g', ctrlKey: true });
  await user().type(screen.getByPlaceholderText('Line number (1-3)'), '2{Enter}');
  await settle();
  expect(app.editor().hasTextFocus()).toBe(true);
  expect(app.editor().getPosition()).toEqual({ lineNumber: 2, column: 1 });
});

test('after a palette command the editor has the focus', async () => {
  const app = await startWithNotes();
  fireEvent.keyDown(window, { key: 'P', ctrlKey: true, shiftKey: true });
  await user().type(screen.getByPlaceholderText('Type a command...'), 'format json{Enter}');
  await waitFor(() => expect(app.editor().getModel()!.getValue()).toBe('{\n  "a": 1\n}'));
  expect(app.editor().hasTextFocus()).toBe(true);
});

test('a click on a tab gives the focus to the editor', async () => {
  const other = '/w/other.txt';
  const app = await startApp(
    { [NOTES]: { content: '{"a":1}', modified: 1 }, [other]: { content: 'other', modified: 1 } },
    { session: [{ path: NOTES }, { path: other }] },
  );
  await waitFor(() => expect(app.view.container.querySelectorAll('.tab')).toHaveLength(2));
  await settle();
  await user().click(screen.getByText('other.txt'));
  expect(app.view.container.querySelector('.tab.active')).toHaveTextContent('other.txt');
  expect(app.editor().hasTextFocus()).toBe(true);
});
