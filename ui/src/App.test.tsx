import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, test, vi } from 'vitest';
import { App } from './App';
import { DRAG_DROP_EVENT } from './framework';
import { DEFAULT_SETTINGS } from './records/settings';
import { MENU_EVENT_NAMES } from './shell/menuEvents';
import { fileWatcher } from './tabs/fileWatcher';
import { resetAppBetweenTests, settle, startApp, user } from './test/app';
import { installFakeDisk } from './test/fakeDisk';
import { FakeEditor, fakeApi } from './test/fakeMonaco';
import { fileEntry } from './test/fileEntry';

vi.mock('./editor/MonacoEditor', async () => ({ MonacoEditor: (await import('./test/fakeMonaco')).FakeEditorComponent }));
vi.mock('./editor/monacoSetup', async () => (await import('./test/fakeMonaco')).fakeMonacoSetup);

const keyDown = (key: string, modifiers: Partial<KeyboardEventInit> = {}) =>
  fireEvent.keyDown(window, { key, ctrlKey: true, ...modifiers });

const withFiles = (...paths: string[]) =>
  Object.fromEntries(paths.map((path) => [path, { content: `text of ${path}`, modified: 1 }]));

resetAppBetweenTests();

describe('the frame', () => {
  test('only "Loading..." shows until the settings are read, outside the themed frame', async () => {
    const disk = installFakeDisk({}, { settings: { ...DEFAULT_SETTINGS, theme: 'light' } });
    let answer!: (value: unknown) => void;
    disk.host.on('read_settings', () => new Promise((resolve) => (answer = resolve)));
    const { container } = render(<App />);
    expect(container.innerHTML).toBe('<div class="loading">Loading...</div>');
    await act(async () => answer({ ...DEFAULT_SETTINGS, theme: 'light' }));
    await settle();
    expect(container.firstElementChild).toHaveClass('app', 'light');
  });

  test('a first start shows one untitled tab in the editor, its status bar and the window title', async () => {
    const { view, titles, editor } = await startApp();
    expect(screen.getByText('Untitled-1')).toBeInTheDocument();
    expect(view.container.querySelector('.app.dark > .app-main > .app-content > .editor-wrapper > .editor-panel')).not.toBeNull();
    expect(view.container.querySelector('.status-bar')).not.toBeNull();
    expect(view.container.querySelector('.menu-bar')).not.toBeNull();
    expect(titles().at(-1)).toBe('Untitled - QORVEX Editor');

    act(() => editor().type('first words', { lineNumber: 1, column: 12 }));
    await waitFor(() => expect(titles().at(-1)).toBe('● Untitled - QORVEX Editor'));
    expect(screen.getByText('Ln 1, Col 12')).toBeInTheDocument();
  });

  test('a caret restored beyond the end of a file shows in the status bar where it really stands', async () => {
    const files = { '/d/two.txt': { content: 'first line\n', modified: 1 } };
    const { editor } = await startApp(files, { session: [{ path: '/d/two.txt', cursor_line: 5, cursor_column: 40 }] });
    expect(editor().position).toEqual({ lineNumber: 2, column: 1 });
    expect(screen.getByText('Ln 2, Col 1')).toBeInTheDocument();
  });

  test('with no tab the welcome screen shows, without editor or status bar', async () => {
    const { view, titles } = await startApp();
    keyDown('w');
    await waitFor(() => expect(view.container.querySelector('.welcome-screen')).not.toBeNull());
    expect(view.container.querySelector('.editor-wrapper')).toBeNull();
    expect(view.container.querySelector('.status-bar')).toBeNull();
    expect(titles().at(-1)).toBe('QORVEX Editor');
  });

  test('a restored file shows its name in the title and the banner when it changes on disk', async () => {
    const { view, titles, disk } = await startApp(withFiles('/docs/notes.md'), { session: [{ path: '/docs/notes.md' }] });
    expect(titles().at(-1)).toBe('notes.md - QORVEX Editor');
    disk.files.set('/docs/notes.md', { content: 'changed elsewhere', modified: 5 });
    await act(() => fileWatcher.checkAllFiles());
    expect(view.container.querySelector('.app-content > .external-change-prompt')).toHaveTextContent(
      'notes.md has been modified externally.',
    );
  });

  test('the drag overlay shows while files hover, and dropped files open in turn despite a failure', async () => {
    const { view, disk } = await startApp(withFiles('/d/one.txt', '/d/three.txt'));
    act(() => disk.host.emit(DRAG_DROP_EVENT, { type: 'enter', paths: ['/d/one.txt'], position: { x: 1, y: 1 } }));
    expect(view.container.querySelector('.drag-overlay')).toHaveTextContent('📁Drop files to open');
    act(() => disk.host.emit(DRAG_DROP_EVENT, { type: 'leave' }));
    expect(view.container.querySelector('.drag-overlay')).toBeNull();

    const paths = ['/d/one.txt', '/d/missing.txt', '/d/three.txt'];
    act(() => disk.host.emit(DRAG_DROP_EVENT, { type: 'drop', paths, position: { x: 1, y: 1 } }));
    await waitFor(() => expect(screen.getByText('three.txt')).toBeInTheDocument());
    expect(screen.getByText('one.txt')).toBeInTheDocument();
    expect(screen.getAllByRole('alert').map((toast) => toast.textContent)).toEqual([
      expect.stringContaining('Failed to open file: Invalid file path: No such file or directory (os error 2)'),
    ]);
    expect(view.container.querySelector('.drag-overlay')).toBeNull();
  });

  test("the explorer's own Open Folder button shows the folder chosen in the dialog", async () => {
    const { disk, view } = await startApp({}, { settings: { openedFolder: '/w' } });
    disk.host.on('read_directory', ({ path }) => (path === '/chosen' ? [fileEntry('/chosen/found.txt')] : []));
    disk.host.on('open_folder_dialog', () => '/chosen');
    fireEvent.click(screen.getByTitle('Open Folder'));
    await waitFor(() => expect(screen.getByText('found.txt')).toBeInTheDocument());
    expect(view.container.querySelector('.file-tree-root-name')).toHaveAttribute('title', '/chosen');
  });

  test('on macOS the page draws no menu bar', async () => {
    vi.stubGlobal('navigator', { ...navigator, platform: 'MacIntel', clipboard: navigator.clipboard });
    vi.resetModules();
    try {
      const { App: MacApp } = await import('./App');
      (await import('./test/fakeDisk')).installFakeDisk();
      const { container } = render(<MacApp />);
      await waitFor(() => expect(container.querySelector('.app .tab-bar')).not.toBeNull());
      expect(container.querySelector('.menu-bar')).toBeNull();
    } finally {
      vi.unstubAllGlobals();
      vi.resetModules();
    }
  });

  test('a drag inside the page never navigates', async () => {
    await startApp();
    expect(fireEvent.dragOver(window)).toBe(false);
    expect(fireEvent.drop(window)).toBe(false);
  });
});

describe('shortcuts', () => {
  test('save and save as cancel the default even while loading, and act once a tab exists', async () => {
    const disk = installFakeDisk(withFiles('/w/a.txt'), { session: [{ path: '/w/a.txt' }], dialogPath: null });
    let answer!: (value: unknown) => void;
    disk.host.on('read_settings', () => new Promise((resolve) => (answer = resolve)));
    render(<App />);
    expect(keyDown('s')).toBe(false);
    await act(async () => answer({ ...DEFAULT_SETTINGS }));
    await settle();

    keyDown('s');
    await waitFor(() => expect(disk.calls('write_file_content')).toEqual([{ path: '/w/a.txt', content: 'text of /w/a.txt' }]));
    keyDown('S', { shiftKey: true });
    await waitFor(() => expect(disk.calls('save_file_dialog')).toEqual([{ defaultName: 'a.txt' }]));
  });

  test('a binary file opens read-only: Ctrl+S leaves it alone until the user turns Read-Only off', async () => {
    const png = '\u2030PNG\r\n\u001a\n\u0000\u0000\u0000\rIHDR';
    const { disk } = await startApp({ '/w/logo.png': { content: png, modified: 1 } }, { session: [{ path: '/w/logo.png' }] });
    expect(screen.getByRole('alert')).toHaveTextContent('logo.png looks like a binary file and was opened read-only');
    expect(fakeApi.options.readOnly).toBe(true);

    keyDown('s');
    await settle();
    expect(disk.calls('write_file_content')).toEqual([]);
    expect(screen.getByText('Not saved: logo.png is read-only. Turn off Read-Only to save it.')).toBeInTheDocument();

    await user().click(screen.getByText('View'));
    await user().click(screen.getByText('✓ Read-Only'));
    expect(fakeApi.options.readOnly).toBe(false);
    keyDown('s');
    await waitFor(() => expect(disk.calls('write_file_content')).toEqual([{ path: '/w/logo.png', content: png }]));
  });

  test('autosave on leaving the window does not try a read-only document', async () => {
    const { disk, editor } = await startApp(withFiles('/w/a.txt'), {
      session: [{ path: '/w/a.txt' }],
      settings: { ...DEFAULT_SETTINGS, autosave: 'onFocusChange' },
    });
    act(() => editor().type('!', { lineNumber: 1, column: 1 }));
    await user().click(screen.getByText('View'));
    await user().click(screen.getByText('Read-Only'));
    act(() => void window.dispatchEvent(new Event('blur')));
    await settle();
    expect(disk.calls('write_file_content')).toEqual([]);
    expect(screen.queryByText(/Not saved/)).toBeNull();

    await user().click(screen.getByText('View'));
    await user().click(screen.getByText('✓ Read-Only'));
    act(() => void window.dispatchEvent(new Event('blur')));
    await waitFor(() => expect(disk.calls('write_file_content')).toHaveLength(1));
  });

  test.each([
    ['=', 72, 72],
    ['=', 20, 21],
    ['-', 8, 8],
    ['-', 100, 99],
    ['=', 0, 15],
  ])('Ctrl+%s at font size %i writes %i', async (key, fontSize, expected) => {
    const { settingsWritten } = await startApp({}, { settings: { ...DEFAULT_SETTINGS, fontSize } });
    keyDown(key);
    await waitFor(() => expect(settingsWritten().map((s) => s.fontSize)).toEqual([expected]));
  });

  test('Ctrl+\\ opens the split with the active tab in both panes, and closes it again', async () => {
    const { view } = await startApp();
    keyDown('\\');
    await waitFor(() => expect(view.container.querySelectorAll('.split-pane .editor-panel')).toHaveLength(2));
    expect(view.container.querySelector('.split-pane-left + .split-divider + .split-pane-right')).not.toBeNull();
    keyDown('\\');
    await waitFor(() => expect(view.container.querySelector('.split-view')).toBeNull());
    expect(view.container.querySelectorAll('.editor-panel')).toHaveLength(1);
  });

  test('Ctrl+F and Ctrl+H open the find widget of the shown editor, never of a removed one', async () => {
    const { editor } = await startApp();
    const single = editor();
    keyDown('f');
    keyDown('h');
    expect(single.triggered).toEqual(['actions.find', 'editor.action.startFindReplaceAction']);

    keyDown('\\');
    await waitFor(() => expect(single.disposed).toBe(true));
    const left = FakeEditor.all[0];
    keyDown('f');
    expect(left.triggered).toEqual(['actions.find']);
    expect(single.triggered).toHaveLength(2);
  });
});

describe('menu events', () => {
  test('all 53 are subscribed once, however often the frame renders, and ended on unmount', async () => {
    const { disk, view, editor } = await startApp();
    act(() => editor().type('a', { lineNumber: 1, column: 2 }));
    act(() => editor().type('ab', { lineNumber: 1, column: 3 }));
    const menuListens = () => disk.calls('plugin:event|listen').filter((args) => String(args.event).startsWith('menu-'));
    expect(MENU_EVENT_NAMES).toHaveLength(53);
    expect(new Set(menuListens().map((args) => args.event)).size).toBe(53);
    expect(menuListens()).toHaveLength(53);
    view.unmount();
    await settle();
    const menuUnlistens = disk.calls('plugin:event|unlisten').filter((args) => String(args.event).startsWith('menu-'));
    expect(menuUnlistens).toHaveLength(53);
  });

  test('theme and language events act on the current state', async () => {
    const { disk, settingsWritten, view } = await startApp();
    act(() => disk.host.emit('menu-toggle_theme', null));
    await waitFor(() => expect(settingsWritten().at(-1)).toMatchObject({ theme: 'light', editorTheme: 'vs-light' }));

    act(() => disk.host.emit('menu-lang-python', null));
    await waitFor(() => expect(view.container.querySelector('.status-bar')).toHaveTextContent('Python'));
  });

  test('a recent-file index opens that entry; a payload without digits does nothing', async () => {
    const files = withFiles('/r/zero.txt', '/r/one.json');
    const disk = installFakeDisk(files);
    disk.recent.push('/r/zero.txt', '/r/one.json');
    render(<App />);
    await settle();
    act(() => disk.host.emit('menu-recent-file', 'none'));
    act(() => disk.host.emit('menu-recent-file', 7));
    await settle();
    expect(disk.calls('read_file_content')).toEqual([]);
    act(() => disk.host.emit('menu-recent-file', '1st'));
    await waitFor(() => expect(screen.getByText('one.json')).toBeInTheDocument());
    expect(disk.calls('read_file_content')).toEqual([{ path: '/r/one.json' }]);
  });
});
