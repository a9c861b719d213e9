import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { installFakeHost, type FakeHost } from '../framework/testing';
import type { FileEntry } from '../host/records';
import { toastManager } from '../shell/toastManager';
import { fileEntry as entry } from '../test/fileEntry';
import { FileExplorer, type FileExplorerProps } from './FileExplorer';

/** A promise the test settles by hand, to order answers against prop changes. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

let host: FakeHost;
let listings: Record<string, FileEntry[] | string>;

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  toastManager.toasts = [];
  listings = {
    '/w': [entry('/w/b.txt'), entry('/w/src', true), entry('/w/A.txt'), entry('/w/empty', true)],
    '/w/src': [entry('/w/src/main.ts')],
    '/w/empty': [],
  };
  host = installFakeHost({
    read_directory: ({ path }) => {
      const listing = listings[path as string];
      if (listing === undefined) throw `Failed to read directory: No such file or directory (os error 2)`;
      if (typeof listing === 'string') throw listing;
      return listing;
    },
  });
});

function props(overrides: Partial<FileExplorerProps> = {}): FileExplorerProps {
  return {
    folderPath: '/w',
    onOpenFolder: vi.fn(),
    onFileSelect: vi.fn(),
    onClose: vi.fn(),
    collapsed: false,
    width: 250,
    onWidthChange: vi.fn(),
    onResizeEnd: vi.fn(),
    ...overrides,
  };
}

const rowNames = () => [...document.querySelectorAll('.file-tree-node-name')].map((name) => name.textContent);
const row = (name: string) => screen.getByText(name).closest('.file-tree-node-content') as HTMLElement;
const listingCalls = () => host.calls.filter((call) => call.cmd === 'read_directory').map((call) => call.args);
const toastTexts = () => toastManager.toasts.map((toast) => `${toast.type}: ${toast.message}`);

test('without a folder it offers to open one', async () => {
  render(<FileExplorer {...props({ folderPath: null })} />);
  expect(screen.getByText('EXPLORER')).toHaveClass('file-explorer-title');
  expect(screen.getByText('No folder opened')).toBeInTheDocument();
  expect(screen.getByRole('button', { name: 'Open Folder' })).toHaveClass('file-explorer-open-btn');
  expect(document.querySelector('.file-explorer')).toHaveStyle({ width: '250px' });
  expect(document.querySelector('.file-explorer-resize-handle')).not.toBeNull();
  expect(listingCalls()).toEqual([]);
});

test('hidden, nothing of it is in the page; shown again, the tree is kept', async () => {
  const { rerender, container } = render(<FileExplorer {...props()} />);
  await screen.findByText('src');
  rerender(<FileExplorer {...props({ collapsed: true })} />);
  expect(container).toBeEmptyDOMElement();
  rerender(<FileExplorer {...props()} />);
  expect(rowNames()).toEqual(['empty', 'src', 'A.txt', 'b.txt']);
  expect(listingCalls()).toHaveLength(1);
});

test('a hidden explorer still loads a new folder', async () => {
  const { rerender } = render(<FileExplorer {...props({ collapsed: true, folderPath: null })} />);
  rerender(<FileExplorer {...props({ collapsed: true })} />);
  await waitFor(() => expect(listingCalls()).toEqual([{ path: '/w', recursive: false }]));
  rerender(<FileExplorer {...props()} />);
  expect(await screen.findByText('src')).toBeInTheDocument();
});

test('shows the folder one level deep, folders first, under its name', async () => {
  render(<FileExplorer {...props()} />);
  expect(screen.getByText('Loading...')).toHaveClass('file-explorer-loading');
  await screen.findByText('src');
  expect(screen.queryByText('Loading...')).toBeNull();
  expect(rowNames()).toEqual(['empty', 'src', 'A.txt', 'b.txt']);
  const root = document.querySelector('.file-tree-root-name')!;
  expect(root).toHaveTextContent('📁 w');
  expect(root).toHaveAttribute('title', '/w');
  expect(row('src')).toHaveStyle({ paddingLeft: '8px' });
  expect(within(row('src')).getByText('▶')).toHaveClass('file-tree-node-arrow');
  expect(within(row('A.txt')).queryByText('▶')).toBeNull();
  expect(row('A.txt')).toHaveClass('file-tree-node-content file');
  expect(screen.getByText('b.txt')).toHaveAttribute('title', '/w/b.txt');
  expect(listingCalls()).toEqual([{ path: '/w', recursive: false }]);
});

test('a folder chosen as a plain path shows the verbatim entries the host lists at the top', async () => {
  listings['C:\\work'] = [entry('\\\\?\\C:\\work\\src', true), entry('\\\\?\\C:\\work\\a.txt')];
  render(<FileExplorer {...props({ folderPath: 'C:\\work' })} />);
  await screen.findByText('src');
  expect(rowNames()).toEqual(['src', 'a.txt']);
  expect(document.querySelector('.file-tree-root-name')).toHaveTextContent('📁 work');
});

test('a root folder shows an empty name and its entries', async () => {
  listings['C:\\'] = [entry('\\\\?\\C:\\a.txt')];
  render(<FileExplorer {...props({ folderPath: 'C:\\' })} />);
  await screen.findByText('a.txt');
  expect(document.querySelector('.file-tree-root-name')!.textContent).toBe('📁 ');
});

test('names are shown as text, never as markup', async () => {
  listings['/w'] = [entry('/w/<img src=x onerror=alert(1)>.txt')];
  render(<FileExplorer {...props()} />);
  expect(await screen.findByText('<img src=x onerror=alert(1)>.txt')).toBeInTheDocument();
  expect(document.querySelector('.file-explorer img')).toBeNull();
});

test('clicking a file asks for it to be opened', async () => {
  const p = props();
  render(<FileExplorer {...p} />);
  await userEvent.click(await screen.findByText('A.txt'));
  expect(p.onFileSelect).toHaveBeenCalledWith('/w/A.txt');
});

describe('directories', () => {
  test('open one level deeper, read only at the first opening', async () => {
    render(<FileExplorer {...props()} />);
    await userEvent.click(await screen.findByText('src'));
    expect(await screen.findByText('main.ts')).toBeInTheDocument();
    expect(row('main.ts')).toHaveStyle({ paddingLeft: '24px' });
    expect(within(row('src')).getByText('▼')).toBeInTheDocument();

    await userEvent.click(screen.getByText('src'));
    expect(screen.queryByText('main.ts')).toBeNull();
    expect(within(row('src')).getByText('▶')).toBeInTheDocument();
    await userEvent.click(screen.getByText('src'));
    expect(screen.getByText('main.ts')).toBeInTheDocument();
    expect(listingCalls().map((args) => args.path)).toEqual(['/w', '/w/src']);
  });

  test('an empty one shows open with nothing below and is read at every opening', async () => {
    render(<FileExplorer {...props()} />);
    await userEvent.click(await screen.findByText('empty'));
    await waitFor(() => expect(listingCalls()).toHaveLength(2));
    expect(within(row('empty')).getByText('▼')).toBeInTheDocument();
    expect(row('empty').nextElementSibling).toBeNull();
    await userEvent.click(screen.getByText('empty'));
    await userEvent.click(screen.getByText('empty'));
    await waitFor(() => expect(listingCalls()).toHaveLength(3));
  });

  test('a failed listing says so, leaves the row open and empty, and is tried again', async () => {
    listings['/w/src'] = 'Failed to read directory: Permission denied (os error 13)';
    render(<FileExplorer {...props()} />);
    await userEvent.click(await screen.findByText('src'));
    await waitFor(() =>
      expect(toastTexts()).toEqual(['error: Failed to load directory: Failed to read directory: Permission denied (os error 13)']),
    );
    expect(within(row('src')).getByText('▼')).toBeInTheDocument();
    expect(row('src').nextElementSibling).toBeNull();
    expect(rowNames()).toEqual(['empty', 'src', 'A.txt', 'b.txt']);

    listings['/w/src'] = [entry('/w/src/main.ts')];
    await userEvent.click(screen.getByText('src'));
    await userEvent.click(screen.getByText('src'));
    expect(await screen.findByText('main.ts')).toBeInTheDocument();
  });

  test('directories loaded before hiding show open when shown again', async () => {
    const { rerender } = render(<FileExplorer {...props()} />);
    await userEvent.click(await screen.findByText('src'));
    await screen.findByText('main.ts');
    await userEvent.click(screen.getByText('src'));
    rerender(<FileExplorer {...props({ collapsed: true })} />);
    rerender(<FileExplorer {...props()} />);
    expect(screen.getByText('main.ts')).toBeInTheDocument();
    expect(within(row('empty')).getByText('▶')).toBeInTheDocument();
  });
});

describe('a folder that cannot be read', () => {
  test('shows the error with Retry, which loads it again once it is back', async () => {
    render(<FileExplorer {...props({ folderPath: '/gone' })} />);
    const message = 'Failed to read directory: No such file or directory (os error 2)';
    expect(await screen.findByText(`Error: ${message}`)).toBeInTheDocument();
    expect(document.querySelector('.file-tree')).toBeNull();
    expect(toastTexts()).toEqual([`error: Failed to load file tree: ${message}`]);

    listings['/gone'] = [entry('/gone/back.txt')];
    await userEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('back.txt')).toBeInTheDocument();
    expect(screen.queryByText(/^Error:/)).toBeNull();
  });

  test('closing it clears the error and shows the empty state', async () => {
    const { rerender } = render(<FileExplorer {...props({ folderPath: '/gone' })} />);
    await screen.findByText(/^Error:/);
    rerender(<FileExplorer {...props({ folderPath: null })} />);
    expect(screen.queryByText(/^Error:/)).toBeNull();
    expect(screen.getByText('No folder opened')).toBeInTheDocument();
  });
});

describe('answers that arrive late', () => {
  test('a listing of a folder no longer shown changes nothing', async () => {
    const slow = deferred<FileEntry[]>();
    host.on('read_directory', ({ path }) => (path === '/old' ? slow.promise : listings[path as string]));
    const { rerender } = render(<FileExplorer {...props({ folderPath: '/old' })} />);
    rerender(<FileExplorer {...props()} />);
    await screen.findByText('src');
    await act(async () => slow.resolve([entry('/old/stale.txt')]));
    expect(rowNames()).toEqual(['empty', 'src', 'A.txt', 'b.txt']);
  });

  test('a failure for a folder no longer shown changes nothing', async () => {
    const slow = deferred<FileEntry[]>();
    host.on('read_directory', ({ path }) => (path === '/old' ? slow.promise : listings[path as string]));
    const { rerender } = render(<FileExplorer {...props({ folderPath: '/old' })} />);
    rerender(<FileExplorer {...props()} />);
    await screen.findByText('src');
    await act(async () => slow.reject('Failed to read directory: gone'));
    expect(screen.queryByText(/^Error:/)).toBeNull();
    expect(screen.queryByText('Loading...')).toBeNull();
    expect(toastTexts()).toEqual([]);
  });

  test('closing the folder while it loads leaves neither the loading line nor its answer', async () => {
    const slow = deferred<FileEntry[]>();
    host.on('read_directory', () => slow.promise);
    const { rerender } = render(<FileExplorer {...props()} />);
    expect(screen.getByText('Loading...')).toBeInTheDocument();
    rerender(<FileExplorer {...props({ folderPath: null })} />);
    expect(screen.queryByText('Loading...')).toBeNull();
    await act(async () => slow.resolve([entry('/w/late.txt')]));
    expect(screen.queryByText('late.txt')).toBeNull();
    expect(screen.getByText('No folder opened')).toBeInTheDocument();
  });
});

test.each(['Open Folder', '📂'])('the %s button asks the shell for a folder and calls no command itself', async (name) => {
  const p = props({ folderPath: null });
  render(<FileExplorer {...p} />);
  await userEvent.click(screen.getByRole('button', { name }));
  expect(p.onOpenFolder).toHaveBeenCalledTimes(1);
  expect(host.calls).toEqual([]);
});

test('the header close button closes the explorer', async () => {
  const p = props();
  render(<FileExplorer {...p} />);
  await userEvent.click(screen.getByTitle('Close Explorer'));
  expect(p.onClose).toHaveBeenCalledTimes(1);
});

test('dragging the edge follows every move within 150..600 and reports the end once', async () => {
  const p = props();
  render(<FileExplorer {...p} />);
  const handle = document.querySelector('.file-explorer-resize-handle')!;
  fireEvent.mouseMove(document, { clientX: 400 });
  expect(p.onWidthChange).not.toHaveBeenCalled();

  expect(fireEvent.mouseDown(handle, { clientX: 250 })).toBe(false);
  for (const clientX of [10, 900, 320]) fireEvent.mouseMove(document, { clientX });
  expect(vi.mocked(p.onWidthChange).mock.calls).toEqual([[150], [600], [320]]);
  expect(p.onResizeEnd).not.toHaveBeenCalled();

  fireEvent.mouseUp(document);
  expect(p.onResizeEnd).toHaveBeenCalledTimes(1);
  expect(p.onResizeEnd).toHaveBeenCalledWith(320);
  fireEvent.mouseMove(document, { clientX: 500 });
  fireEvent.mouseUp(document);
  expect(p.onWidthChange).toHaveBeenCalledTimes(3);
  expect(p.onResizeEnd).toHaveBeenCalledTimes(1);
});

test('a press on the edge without a move reports no width', () => {
  const p = props();
  render(<FileExplorer {...p} />);
  fireEvent.mouseDown(document.querySelector('.file-explorer-resize-handle')!);
  fireEvent.mouseUp(document);
  expect(p.onWidthChange).not.toHaveBeenCalled();
  expect(p.onResizeEnd).not.toHaveBeenCalled();
});
