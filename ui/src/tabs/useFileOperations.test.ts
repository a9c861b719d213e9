import { act, renderHook } from '@testing-library/react';
import { toastManager } from '../common/toastManager';
import { installFakeDisk, type FakeFile } from '../test/fakeDisk';
import { fileWatcher } from './fileWatcher';
import {
  detectLineEnding,
  suggestedSaveAsName,
  suggestedSaveName,
  useFileOperations,
} from './useFileOperations';
import { useTabs } from './useTabs';

function renderDocuments() {
  return renderHook(() => {
    const tabs = useTabs();
    return { ...tabs, ...useFileOperations(tabs) };
  });
}

type Documents = ReturnType<typeof renderDocuments>['result'];

/** Lets the host's answers and the watcher's late work arrive. */
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));
const messages = () => toastManager.toasts.map((t) => t.message);
const file = (content: string, modified = 100): FakeFile => ({ content, modified });

async function open(result: Documents, path: string) {
  await act(() => result.current.openFile(path));
  await settle();
  return result.current.findTabByPath(path)!;
}

beforeEach(() => {
  for (const level of ['log', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(() => {
  fileWatcher.unwatchAll();
  toastManager.toasts = [];
  vi.restoreAllMocks();
});

test.each([
  ['a\r\nb', 'CRLF'],
  ['a\nb\r\nc', 'CRLF'],
  ['a\nb', 'LF'],
  ['a\rb', 'LF'],
  ['\n\r', 'LF'],
  ['one line', 'LF'],
  ['', 'LF'],
])('the line ending of %j is %s', (text, eol) => {
  expect(detectLineEnding(text)).toBe(eol);
});

test.each([
  ['notes', null, 'notes.txt', 'notes.txt'],
  ['data.json', null, 'data.json', 'data.json'],
  ['Untitled-3', null, 'Untitled-3.txt', 'Untitled-3.txt'],
  ['a.js', 'C:\\docs\\a.js', 'a.js', 'a.js'],
  ['whatever', '/home/x/report', 'whatever.txt', 'report'],
])('a tab titled %j with path %j suggests %j to Save and %j to Save As', (title, path, save, saveAs) => {
  expect(suggestedSaveName(title)).toBe(save);
  expect(suggestedSaveAsName({ title, path })).toBe(saveAs);
});

describe('opening a file', () => {
  test('makes an active tab from the file, records it as recent and watches it', async () => {
    const disk = installFakeDisk({ 'C:\\src\\main.JS': file('let a;\r\nlet b;') });
    const { result } = renderDocuments();
    const tab = await open(result, 'C:\\src\\main.JS');
    expect(tab).toMatchObject({
      title: 'main.JS',
      content: 'let a;\r\nlet b;',
      language: 'javascript',
      eol: 'CRLF',
      isDirty: false,
      isUntitled: false,
      encoding: 'UTF-8',
      cursorLine: 1,
      cursorColumn: 1,
    });
    expect(result.current.activeTabId).toBe(tab.id);
    expect(disk.recent).toEqual(['C:\\src\\main.JS']);
    expect(fileWatcher.watchedFiles.get('C:\\src\\main.JS')?.lastModified).toBe(100);

    disk.files.get('C:\\src\\main.JS')!.modified = 101;
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.findTabByPath('C:\\src\\main.JS')?.externallyModified).toBe(true);
  });

  test('a path that is already open only activates its tab; another spelling opens a second tab', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('a'), '/x/b.txt': file('b'), '/x//a.txt': file('a') });
    const { result } = renderDocuments();
    const a = await open(result, '/x/a.txt');
    await open(result, '/x/b.txt');
    await act(() => result.current.openFile('/x/a.txt', 9, 9));
    expect(result.current.activeTabId).toBe(a.id);
    expect(disk.calls('read_file_content')).toHaveLength(2);
    await open(result, '/x//a.txt');
    expect(result.current.tabs).toHaveLength(3);
  });

  test('two quick opens of one path give one tab', async () => {
    installFakeDisk({ '/x/a.txt': file('a') });
    const { result } = renderDocuments();
    await act(() => Promise.all([result.current.openFile('/x/a.txt'), result.current.openFile('/x/a.txt')]));
    expect(result.current.tabs).toHaveLength(1);
  });

  test.each([
    [1_048_577, true],
    [1_048_576, false],
  ])('a file of %i bytes asks first: %s', async (size, asks) => {
    installFakeDisk({ '/x/big.log': { content: 'x', modified: 1, size } });
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const { result } = renderDocuments();
    await open(result, '/x/big.log');
    expect(confirm).toHaveBeenCalledTimes(asks ? 1 : 0);
    expect(result.current.tabs).toHaveLength(1);
  });

  test('declining the large-file question leaves no trace', async () => {
    const disk = installFakeDisk({ '/x/big.log': { content: 'x', modified: 1, size: 3_250_000 } });
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
    const { result } = renderDocuments();
    await open(result, '/x/big.log');
    expect(confirm).toHaveBeenCalledWith(
      '⚠️ Large File Warning\n\nFile: big.log\nSize: 3.1 MB\n\nOpening large files may impact performance.\n\nDo you want to continue?',
    );
    expect(result.current.tabs).toEqual([]);
    expect(disk.recent).toEqual([]);
    expect(fileWatcher.watchedFiles.size).toBe(0);
    expect(messages()).toEqual([]);
  });

  test.each([
    [
      'the dialog fails',
      { open_file_dialog: () => { throw 'Dialog timeout'; } },
      'Failed to open file: Failed to open file dialog: Dialog timeout',
    ],
    ['the file is missing', {}, 'Failed to open file: Invalid file path: No such file or directory (os error 2)'],
    [
      'the file is too large',
      { get_file_metadata: () => ({ modified: 1 }), read_file_content: () => { throw 'File too large (15.0 MB). Maximum supported size is 10 MB'; } },
      'Failed to open file: File too large (15.0 MB). Maximum supported size is 10 MB',
    ],
    [
      'the file cannot be read',
      { get_file_metadata: () => ({ modified: 1 }), read_file_content: () => { throw 'Failed to read file: Is a directory (os error 21)'; } },
      'Failed to open file: Failed to read file: Is a directory (os error 21)',
    ],
  ])('through the dialog, when %s, the user is told why', async (_what, overrides, message) => {
    const disk = installFakeDisk({}, { dialogPath: '/x/gone.txt' });
    for (const [cmd, answer] of Object.entries(overrides)) disk.host.on(cmd, answer);
    const { result } = renderDocuments();
    await act(() => result.current.openFileFromDialog());
    expect(messages()).toEqual([message]);
    expect(result.current.tabs).toEqual([]);
  });

  test('a cancelled dialog does nothing', async () => {
    const disk = installFakeDisk({}, { dialogPath: null });
    const { result } = renderDocuments();
    await act(() => result.current.openFileFromDialog());
    expect(disk.calls('read_file_content')).toEqual([]);
    expect(messages()).toEqual([]);
  });
});

/** The first bytes of a PNG image as the host decodes them (windows-1252: not valid UTF-8). */
const PNG_TEXT = '\u2030PNG\r\n\u001a\n\u0000\u0000\u0000\rIHDR\u0000\u0000\u0000\u0010';

describe('a file that looks binary', () => {
  test.each([
    ['a PNG image', true, PNG_TEXT],
    ['text with one NUL inside', true, 'name\u0000value'],
    ['a UTF-16 text, whose zero bytes the byte-order mark made part of its letters', false, 'hello'],
    ['text with other control characters', false, 'a\tb\u001b[0m\fc'],
    ['an empty file', false, ''],
  ])('%s opens read-only: %s', async (_what, binary, content) => {
    installFakeDisk({ '/x/file.bin': file(content) });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/file.bin');
    expect(tab).toMatchObject({ content, isReadOnly: binary, isDirty: false });
    expect(messages()).toEqual(binary ? ['file.bin looks like a binary file and was opened read-only'] : []);
    expect(toastManager.toasts.map((toast) => toast.type)).toEqual(binary ? ['warning'] : []);
  });

  test('is not rewritten by a plain save; once the user turns read-only off, it is', async () => {
    const disk = installFakeDisk({ '/x/logo.png': file(PNG_TEXT) });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/logo.png');
    toastManager.toasts = [];

    await expect(act(() => result.current.saveFile(tab.id))).resolves.toBe(false);
    expect(disk.calls('write_file_content')).toEqual([]);
    expect(disk.files.get('/x/logo.png')).toEqual(file(PNG_TEXT));
    expect(messages()).toEqual(['Not saved: logo.png is read-only. Turn off Read-Only to save it.']);

    act(() => result.current.toggleReadOnly(tab.id));
    await expect(act(() => result.current.saveFile(tab.id))).resolves.toBe(true);
    expect(disk.calls('write_file_content')).toEqual([{ path: '/x/logo.png', content: PNG_TEXT }]);
    expect(messages().at(-1)).toBe('File saved: logo.png');
  });

  test('Save As still writes it where the user chooses', async () => {
    const disk = installFakeDisk({ '/x/logo.png': file(PNG_TEXT) }, { dialogPath: '/x/copy.png' });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/logo.png');
    await act(() => result.current.saveFileAs(tab.id));
    expect(disk.calls('write_file_content')).toEqual([{ path: '/x/copy.png', content: PNG_TEXT }]);
    expect(result.current.activeTab).toMatchObject({ path: '/x/copy.png', isReadOnly: true });
  });

  test('a read-only tab that was never saved still asks for a name: there is no file to spare', async () => {
    const disk = installFakeDisk({}, { dialogPath: '/x/notes.txt' });
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
      result.current.toggleReadOnly(id);
    });
    await expect(act(() => result.current.saveFile(id))).resolves.toBe(true);
    expect(disk.calls('write_file_content')).toEqual([{ path: '/x/notes.txt', content: '' }]);
  });

  test('a text file that turns binary on disk is made read-only when reloaded', async () => {
    const disk = installFakeDisk({ '/x/data': file('plain text') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/data');
    disk.files.set('/x/data', file(PNG_TEXT, 200));
    await act(() => result.current.reloadFileFromDisk(tab.id));
    expect(result.current.activeTab).toMatchObject({ content: PNG_TEXT, isReadOnly: true });
    expect(messages()).toEqual(['data now looks like a binary file and was made read-only']);

    await act(() => result.current.saveFile(tab.id));
    expect(disk.calls('write_file_content')).toEqual([]);
  });
});

describe('saving', () => {
  test('an untitled tab asks for a name and becomes the file', async () => {
    const disk = installFakeDisk({}, { dialogPath: '/home/me/notes.txt' });
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
      result.current.updateTab(id, { title: 'notes', content: '{"a":1}', isDirty: true, language: 'json' });
    });
    await act(() => result.current.saveFile(id));
    await settle();
    expect(disk.calls('save_file_dialog')).toEqual([{ defaultName: 'notes.txt' }]);
    expect(disk.files.get('/home/me/notes.txt')?.content).toBe('{"a":1}');
    expect(result.current.activeTab).toMatchObject({
      path: '/home/me/notes.txt',
      title: 'notes.txt',
      isDirty: false,
      isUntitled: false,
      language: 'plaintext',
    });
    expect(fileWatcher.watchedFiles.has('/home/me/notes.txt')).toBe(true);
    expect(disk.recent).toEqual(['/home/me/notes.txt']);
    expect(messages()).toEqual(['File saved: notes.txt']);
  });

  test('a cancelled save dialog leaves the tab as it was and shows nothing', async () => {
    const disk = installFakeDisk({}, { dialogPath: null });
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
    });
    const before = result.current.activeTab;
    await act(() => result.current.saveFile(id));
    expect(result.current.activeTab).toBe(before);
    expect(disk.calls('write_file_content')).toEqual([]);
    expect(messages()).toEqual([]);
  });

  test("saving a watched file is not taken for another program's change, and clears its mark", async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('old') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    act(() => {
      result.current.updateTab(tab.id, { content: 'new', isDirty: true });
      result.current.markExternallyModified(tab.id);
    });
    await act(() => result.current.saveFile(tab.id));
    expect(disk.files.get('/x/a.txt')).toEqual({ content: 'new', modified: 101 });
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab).toMatchObject({ isDirty: false, externallyModified: false });
    expect(disk.calls('save_file_dialog')).toEqual([]);
  });

  test('a poll that reads the new time before the save has taken it up does not mark the tab', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('old') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    act(() => result.current.updateTab(tab.id, { content: 'new', isDirty: true }));
    // The save's own look at the file's time waits; a poll runs meanwhile.
    let timeTaken!: () => void;
    disk.host.on(
      'get_file_metadata',
      ({ path }) =>
        new Promise((resolve) => (timeTaken = () => resolve({ modified: disk.files.get(path as string)!.modified }))),
    );
    let saved!: Promise<boolean>;
    act(() => {
      saved = result.current.saveFile(tab.id);
    });
    await settle();
    expect(disk.files.get('/x/a.txt')).toEqual({ content: 'new', modified: 101 });
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab?.externallyModified).toBe(false);
    timeTaken();
    await act(() => saved);
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab).toMatchObject({ isDirty: false, externallyModified: false });

    // Another program's change after the save still is one.
    disk.files.get('/x/a.txt')!.modified = 102;
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab?.externallyModified).toBe(true);
  });

  test('Save As moves the tab, its language and its watch to the new file', async () => {
    const disk = installFakeDisk({ 'C:\\docs\\a.js': file('let x;') }, { dialogPath: 'C:\\docs\\b.ts' });
    const { result } = renderDocuments();
    const tab = await open(result, 'C:\\docs\\a.js');
    await act(() => result.current.saveFileAs(tab.id));
    await settle();
    expect(disk.calls('save_file_dialog')).toEqual([{ defaultName: 'a.js' }]);
    expect(result.current.activeTab).toMatchObject({ path: 'C:\\docs\\b.ts', title: 'b.ts', language: 'typescript' });
    expect([...fileWatcher.watchedFiles.keys()]).toEqual(['C:\\docs\\b.ts']);
    expect(messages()).toEqual(['File saved as: b.ts']);

    disk.files.get('C:\\docs\\a.js')!.modified = 500;
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab?.externallyModified).toBe(false);
    disk.files.get('C:\\docs\\b.ts')!.modified = 500;
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab?.externallyModified).toBe(true);
  });

  const NO_SPACE = 'Failed to write file: No space left on device (os error 28)';
  const DENIED = 'Access is denied. (os error 5)';
  test.each([
    ['the write fails saying so', 'write_file_content', NO_SPACE, false, `Failed to save file: ${NO_SPACE}`],
    ['the write is refused with a bare reason', 'write_file_content', DENIED, false, `Failed to save file: Failed to write file: ${DENIED}`],
    ['the Save As dialog cannot be shown', 'save_file_dialog', DENIED, true, `Failed to save file: Failed to open save dialog: ${DENIED}`],
  ])('when %s, the user is told which step failed and the tab stays unsaved', async (_what, cmd, reason, saveAs, message) => {
    const disk = installFakeDisk({ '/x/a.txt': file('old') }, { dialogPath: '/x/b.txt' });
    disk.host.on(cmd, () => {
      throw reason;
    });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    act(() => result.current.updateTabContent(tab.id, 'new'));
    await expect(act(() => (saveAs ? result.current.saveFileAs : result.current.saveFile)(tab.id))).resolves.toBe(false);
    expect(messages()).toEqual([message]);
    expect(disk.files.get('/x/a.txt')!.content).toBe('old');
    expect(result.current.activeTab).toMatchObject({ path: '/x/a.txt', content: 'new', isDirty: true });
  });

  test('text typed while the write ran stays marked unsaved', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('old') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    let finishWrite!: () => void;
    disk.host.on('write_file_content', () => new Promise((resolve) => (finishWrite = () => resolve(null))));
    act(() => result.current.updateTabContent(tab.id, 'first'));
    let saving!: Promise<boolean>;
    act(() => {
      saving = result.current.saveFile(tab.id);
    });
    await settle();
    act(() => result.current.updateTabContent(tab.id, 'first and more'));
    await act(async () => {
      finishWrite();
      await saving;
    });
    expect(disk.calls('write_file_content').at(-1)).toEqual({ path: '/x/a.txt', content: 'first' });
    expect(result.current.activeTab).toMatchObject({ content: 'first and more', isDirty: true });
  });

  test('a second save of a tab while the first runs opens no second dialog', async () => {
    const disk = installFakeDisk();
    let choose!: (path: string) => void;
    disk.host.on('save_file_dialog', () => new Promise((resolve) => (choose = resolve)));
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
    });
    let first!: Promise<boolean>;
    let second!: Promise<boolean>;
    act(() => {
      first = result.current.saveFile(id);
      second = result.current.saveFileAs(id);
    });
    await settle();
    await act(async () => {
      choose('/x/one.txt');
      await Promise.all([first, second]);
    });
    expect(disk.calls('save_file_dialog')).toHaveLength(1);
    expect(disk.calls('write_file_content')).toHaveLength(1);

    disk.host.on('save_file_dialog', () => '/x/two.txt');
    await act(() => result.current.saveFileAs(id));
    expect(result.current.activeTab?.path).toBe('/x/two.txt');
  });
});

describe('a save is never swallowed', () => {
  /** notes.txt open, with every write held until the test lets it finish. */
  async function openWithHeldWrites() {
    const disk = installFakeDisk({ '/x/notes.txt': file('') }, { dialogPath: '/x/copy.txt' });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/notes.txt');
    const held: (() => void)[] = [];
    disk.host.on(
      'write_file_content',
      ({ path, content }) =>
        new Promise((resolve) =>
          held.push(() => {
            disk.files.set(path as string, { content: content as string, modified: 200 });
            resolve(null);
          }),
        ),
    );
    const type = (text: string) => act(() => result.current.updateTabContent(tab.id, text));
    const finishWrite = () => act(async () => held.shift()!());
    const written = () => disk.calls('write_file_content').map((call) => [call.path, call.content]);
    return { disk, result, tab, type, finishWrite, written };
  }

  test('a save asked for while one writes writes again once that one is done, with the text as it is then', async () => {
    const { result, tab, type, finishWrite, written, disk } = await openWithHeldWrites();
    type('A');
    let first!: Promise<boolean>;
    let second!: Promise<boolean>;
    let third!: Promise<boolean>;
    act(() => {
      first = result.current.saveFile(tab.id);
    });
    type('BA');
    act(() => {
      second = result.current.saveFile(tab.id);
      third = result.current.saveFile(tab.id);
    });
    expect(written()).toEqual([['/x/notes.txt', 'A']]);
    await finishWrite();
    await settle();
    await expect(first).resolves.toBe(true);
    expect(written()).toEqual([
      ['/x/notes.txt', 'A'],
      ['/x/notes.txt', 'BA'],
    ]);
    await finishWrite();
    await expect(Promise.all([second, third])).resolves.toEqual([true, true]);
    expect(disk.files.get('/x/notes.txt')?.content).toBe('BA');
    expect(result.current.activeTab?.isDirty).toBe(false);
    expect(messages()).toEqual(['File saved: notes.txt', 'File saved: notes.txt']);
  });

  test('a save asked for while one writes the same text does not write it twice', async () => {
    const { result, tab, type, finishWrite, written } = await openWithHeldWrites();
    type('A');
    let second!: Promise<boolean>;
    act(() => {
      void result.current.saveFile(tab.id);
      second = result.current.saveFile(tab.id);
    });
    await settle();
    await finishWrite();
    await expect(second).resolves.toBe(true);
    expect(written()).toEqual([['/x/notes.txt', 'A']]);
  });

  test('after a failed write, a save asked for meanwhile tries again', async () => {
    const { result, tab, type, disk, written } = await openWithHeldWrites();
    let fail!: () => void;
    disk.host.on('write_file_content', () => new Promise((_resolve, reject) => (fail = () => reject('Failed to write file: Disk full'))));
    type('A');
    let first!: Promise<boolean>;
    let second!: Promise<boolean>;
    act(() => {
      first = result.current.saveFile(tab.id);
      second = result.current.saveFile(tab.id);
    });
    await settle();
    disk.host.on('write_file_content', () => null);
    await act(async () => fail());
    await expect(first).resolves.toBe(false);
    await expect(second).resolves.toBe(true);
    expect(written()).toEqual([
      ['/x/notes.txt', 'A'],
      ['/x/notes.txt', 'A'],
    ]);
    expect(messages()).toEqual(['Failed to save file: Failed to write file: Disk full', 'File saved: notes.txt']);
  });

  test('Save As asked for while a save writes opens its dialog only once that save is done', async () => {
    const { result, tab, type, finishWrite, written, disk } = await openWithHeldWrites();
    type('A');
    let saveAs!: Promise<boolean>;
    act(() => {
      void result.current.saveFile(tab.id);
      saveAs = result.current.saveFileAs(tab.id);
    });
    await settle();
    expect(disk.calls('save_file_dialog')).toEqual([]);
    await finishWrite();
    await settle();
    expect(disk.calls('save_file_dialog')).toEqual([{ defaultName: 'notes.txt' }]);
    await finishWrite();
    await expect(saveAs).resolves.toBe(true);
    expect(written()).toEqual([
      ['/x/notes.txt', 'A'],
      ['/x/copy.txt', 'A'],
    ]);
    expect(result.current.activeTab?.path).toBe('/x/copy.txt');
  });

  test('a save joined while its dialog is open writes the text as it is once a name is chosen', async () => {
    const disk = installFakeDisk();
    let choose!: (path: string | null) => void;
    disk.host.on('save_file_dialog', () => new Promise((resolve) => (choose = resolve)));
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
    });
    act(() => result.current.updateTabContent(id, 'first'));
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.saveFile(id);
    });
    await settle();
    act(() => result.current.updateTabContent(id, 'first and more'));
    let joined!: Promise<boolean>;
    act(() => {
      joined = result.current.saveFile(id);
    });
    await act(async () => choose('/x/new.txt'));
    await expect(Promise.all([first, joined])).resolves.toEqual([true, true]);
    expect(disk.calls('save_file_dialog')).toHaveLength(1);
    expect(disk.calls('write_file_content')).toEqual([{ path: '/x/new.txt', content: 'first and more' }]);
    expect(result.current.activeTab?.isDirty).toBe(false);
  });

  test.each([
    ['written', { dialogPath: '/x/a.txt' }, true],
    ['its dialog cancelled', { dialogPath: null }, false],
  ])('a save resolves whether the text reached the disk: %s', async (_what, options, saved) => {
    installFakeDisk({}, options);
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
    });
    await act(async () => expect(result.current.saveFile(id)).resolves.toBe(saved));
  });
});

describe("the file's time is taken before it is read", () => {
  /** A host whose read is followed at once by another program's write, before anything else. */
  function writtenRightAfterTheRead(disk: ReturnType<typeof installFakeDisk>, path: string) {
    let reads = 0;
    disk.host.on('read_file_content', () => {
      const before = disk.files.get(path)!;
      reads += 1;
      disk.files.set(path, { content: `changed elsewhere ${reads}`, modified: before.modified + 1 });
      return { content: before.content, size: before.content.length };
    });
  }

  test('opening: a change written between the read and the watch is flagged', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('mine', 100) });
    writtenRightAfterTheRead(disk, '/x/a.txt');
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    expect(disk.host.calls.map((call) => call.cmd).slice(0, 2)).toEqual(['get_file_metadata', 'read_file_content']);
    expect(fileWatcher.watchedFiles.get('/x/a.txt')?.lastModified).toBe(100);
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.findTabByPath('/x/a.txt')).toMatchObject({ id: tab.id, content: 'mine', externallyModified: true });
  });

  test('reloading: a change written right after the read is flagged again', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('mine', 100) });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    disk.files.set('/x/a.txt', file('theirs', 150));
    writtenRightAfterTheRead(disk, '/x/a.txt');
    await act(() => result.current.reloadFileFromDisk(tab.id));
    expect(result.current.activeTab).toMatchObject({ content: 'theirs', externallyModified: false });
    expect(fileWatcher.watchedFiles.get('/x/a.txt')?.lastModified).toBe(150);
    await act(() => fileWatcher.checkAllFiles());
    expect(result.current.activeTab?.externallyModified).toBe(true);
  });

  test('a file whose time cannot be had opens unwatched', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('mine') });
    disk.host.on('get_file_metadata', () => {
      throw 'Failed to get file metadata: Permission denied (os error 13)';
    });
    const { result } = renderDocuments();
    await open(result, '/x/a.txt');
    expect(result.current.tabs).toHaveLength(1);
    expect(fileWatcher.watchedFiles.size).toBe(0);
  });
});

describe('reloading from disk', () => {
  test('replaces unsaved edits, clears the marks and accepts the time just read', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('disk v1') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    act(() => {
      result.current.updateTabContent(tab.id, 'my edits');
      result.current.markExternallyModified(tab.id);
    });
    disk.files.set('/x/a.txt', file('disk\r\nv2', 150));
    await act(() => result.current.reloadFileFromDisk(tab.id));
    expect(result.current.activeTab).toMatchObject({
      content: 'disk\r\nv2',
      eol: 'CRLF',
      isDirty: false,
      externallyModified: false,
      title: 'a.txt',
    });
    expect(fileWatcher.watchedFiles.get('/x/a.txt')?.lastModified).toBe(150);
  });

  test('a failed reload is reported, keeps the mark and fails for the caller', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('disk') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    act(() => result.current.markExternallyModified(tab.id));
    disk.host.on('read_file_content', () => {
      throw 'Failed to read file: Permission denied (os error 13)';
    });
    await act(() =>
      expect(result.current.reloadFileFromDisk(tab.id)).rejects.toThrow('Failed to read file: Permission denied (os error 13)'),
    );
    expect(messages()).toEqual(['Failed to reload file: Failed to read file: Permission denied (os error 13)']);
    expect(result.current.activeTab).toMatchObject({ content: 'disk', externallyModified: true });
    expect(console.error).toHaveBeenCalledWith('Failed to reload file:', expect.any(Error));
  });
});

describe('renaming', () => {
  test.each([
    ['C:\\dir\\a.txt', 'b.md', 'C:\\dir\\b.md', 'markdown'],
    ['/home/x/a.txt', 'b.py', '/home/x/b.py', 'python'],
    ['C:/mixed\\dir/a.txt', 'b.txt', 'C:\\mixed\\dir\\b.txt', 'plaintext'],
  ])('%s to %s asks the host for %s', async (oldPath, name, newPath, language) => {
    const disk = installFakeDisk({ [oldPath]: file('text') });
    const { result } = renderDocuments();
    const tab = await open(result, oldPath);
    act(() => result.current.updateTabContent(tab.id, 'edited'));
    await act(() => result.current.renameFile(tab.id, name));
    await settle();
    expect(disk.calls('rename_file')).toEqual([{ oldPath, newPath }]);
    expect(result.current.activeTab).toMatchObject({ path: newPath, title: name, language, content: 'edited', isDirty: true });
    expect([...fileWatcher.watchedFiles.keys()]).toEqual([newPath]);
    expect(messages()).toEqual([`Renamed to ${name}`]);
  });

  test('a rename the host refuses is reported and changes nothing', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('text') });
    disk.host.on('rename_file', () => {
      throw 'Permission denied (os error 13)';
    });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    await act(() => result.current.renameFile(tab.id, 'b.txt'));
    expect(messages()).toEqual(['Failed to rename file: Permission denied (os error 13)']);
    expect(result.current.activeTab).toBe(tab);
    expect([...fileWatcher.watchedFiles.keys()]).toEqual(['/x/a.txt']);
  });

  test.each([
    ['an empty name', '', 'Failed to rename file: The name is empty'],
    ['a name with "/"', 'sub/b.txt', 'Failed to rename file: The name must not contain "/" or "\\"'],
    ['a name with "\\"', 'sub\\b.txt', 'Failed to rename file: The name must not contain "/" or "\\"'],
    ['the name of an existing file', 'taken.txt', 'Failed to rename file: A file named taken.txt already exists'],
  ])('%s is refused before the host is asked', async (_what, name, message) => {
    const disk = installFakeDisk({ '/x/a.txt': file('mine'), '/x/taken.txt': file('theirs') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    await act(() => result.current.renameFile(tab.id, name));
    expect(disk.calls('rename_file')).toEqual([]);
    expect(messages()).toEqual([message]);
    expect(result.current.activeTab).toBe(tab);
    expect(disk.files.get('/x/taken.txt')?.content).toBe('theirs');
  });

  test('an unchanged name does nothing', async () => {
    const disk = installFakeDisk({ '/x/a.txt': file('mine') });
    const { result } = renderDocuments();
    const tab = await open(result, '/x/a.txt');
    const calls = disk.host.calls.length;
    await act(() => result.current.renameFile(tab.id, 'a.txt'));
    expect(disk.host.calls).toHaveLength(calls);
    expect(messages()).toEqual([]);
  });

  test('an untitled tab only takes the new title', async () => {
    const disk = installFakeDisk();
    const { result } = renderDocuments();
    let id = '';
    act(() => {
      id = result.current.createNewTab();
    });
    await act(() => result.current.renameFile(id, 'draft.md'));
    expect(result.current.activeTab).toMatchObject({ title: 'draft.md', path: null, language: 'plaintext' });
    expect(disk.host.calls).toEqual([]);
    expect(messages()).toEqual([]);
  });
});
