import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useLayoutEffect } from 'react';
import { toastManager } from '../common/toastManager';
import { installFakeHost, type FakeHost } from '../framework/testing';
import type { FileEntry } from '../records/host';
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

test('asks for its folder in the commit that shows it, before what follows it in the page is made', async () => {
  const askedByThen: number[] = [];
  function MadeAfter() {
    useLayoutEffect(() => void askedByThen.push(listingCalls().length), []);
    return null;
  }
  render(
    <>
      <FileExplorer {...props()} />
      <MadeAfter />
    </>,
  );
  expect(askedByThen).toEqual([1]);
  await screen.findByText('src');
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

describe('a large folder', () => {
  const ROW = 26;
  const VISIBLE_ROWS = 10;
  const numbered = (folder: string, count: number, ext = 'txt') =>
    Array.from({ length: count }, (_, i) => entry(`${folder}/f${String(i).padStart(5, '0')}.${ext}`));
  const content = () => document.querySelector('.file-explorer-content') as HTMLElement;
  const scrollTo = (rows: number) => {
    content().scrollTop = rows * ROW;
    fireEvent.scroll(content());
  };
  /** Everything the tree lays out, rows and the spaces that stand in for rows, in pixels. */
  const treeHeight = () =>
    [...document.querySelectorAll<HTMLElement>('.file-tree-node-content, .file-tree-space')].reduce(
      (sum, element) => sum + (element.classList.contains('file-tree-space') ? parseFloat(element.style.height) : ROW),
      0,
    );

  beforeEach(() => {
    // The layout jsdom lacks: rows of one height in a sidebar showing ten of them.
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.classList.contains('file-tree-node-content') ? ROW : 0;
    });
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.classList.contains('file-explorer-content') ? VISIBLE_ROWS * ROW : 0;
    });
    listings['/big'] = [entry('/big/many', true), ...numbered('/big', 20000).reverse()];
    listings['/big/many'] = numbered('/big/many', 5000, 'md');
  });

  test('shows only the rows around the visible ones, in order, under a tree as tall as all of them', async () => {
    render(<FileExplorer {...props({ folderPath: '/big' })} />);
    await screen.findByText('many');
    const names = rowNames();
    expect(names.length).toBeGreaterThanOrEqual(VISIBLE_ROWS);
    expect(names.length).toBeLessThan(100);
    expect(names.slice(0, 3)).toEqual(['many', 'f00000.txt', 'f00001.txt']);
    expect(row('f00001.txt')).toHaveClass('file-tree-node-content file');
    expect(row('f00001.txt')).toHaveStyle({ paddingLeft: '8px' });
    expect(within(row('many')).getByText('▶')).toHaveClass('file-tree-node-arrow');
    expect(treeHeight()).toBe(20001 * ROW);
  });

  test('scrolling far down shows the rows there, and a click on one opens it', async () => {
    const p = props({ folderPath: '/big' });
    render(<FileExplorer {...p} />);
    await screen.findByText('many');
    act(() => scrollTo(15001));
    expect(screen.queryByText('many')).toBeNull();
    const names = rowNames();
    expect(names).toContain('f15000.txt');
    expect(names).toContain(`f${15000 + VISIBLE_ROWS - 1}.txt`);
    expect(names).toEqual([...names].sort());
    expect(names.length).toBeLessThan(100);
    expect(treeHeight()).toBe(20001 * ROW);

    await userEvent.click(screen.getByText('f15005.txt'));
    expect(p.onFileSelect).toHaveBeenCalledWith('/big/f15005.txt');
  });

  test('rows take no keys: the content scrolls as the keyboard scrolls it, and the rows follow', async () => {
    render(<FileExplorer {...props({ folderPath: '/big' })} />);
    await screen.findByText('many');
    await userEvent.type(row('f00001.txt'), '{ArrowDown}{Enter}{PageDown}');
    expect(within(row('many')).getByText('▶')).toBeInTheDocument();
    // What Page Down does to a scrolled element: one page further, past the rows made so far.
    for (let page = 1; page <= 5; page++) act(() => scrollTo(page * VISIBLE_ROWS));
    expect(screen.queryByText('f00001.txt')).toBeNull();
    expect(rowNames()).toContain(`f${String(5 * VISIBLE_ROWS + 3).padStart(5, '0')}.txt`);
  });

  test('opening a folder of 5,000 entries makes only the rows that can be seen', async () => {
    render(<FileExplorer {...props({ folderPath: '/big' })} />);
    await userEvent.click(await screen.findByText('many'));
    await screen.findByText('f00000.md');
    expect(row('f00000.md')).toHaveStyle({ paddingLeft: '24px' });
    expect(rowNames().filter((name) => name!.endsWith('.md')).length).toBeLessThan(100);
    expect(screen.queryByText('f00000.txt')).toBeNull();
    expect(treeHeight()).toBe((1 + 5000 + 20000) * ROW);

    // Past the folder's last entry come the folder's neighbours.
    act(() => scrollTo(4995));
    expect(rowNames()).toEqual(expect.arrayContaining(['many', 'f04999.md', 'f00000.txt', 'f00002.txt']));
    expect(rowNames().indexOf('f04999.md')).toBeLessThan(rowNames().indexOf('f00000.txt'));

    // Scrolled out of sight and back, the folder is still open; closing it drops its rows.
    act(() => scrollTo(12000));
    expect(screen.queryByText('many')).toBeNull();
    act(() => scrollTo(0));
    expect(within(row('many')).getByText('▼')).toBeInTheDocument();
    await userEvent.click(screen.getByText('many'));
    expect(screen.queryByText('f00000.md')).toBeNull();
    expect(treeHeight()).toBe(20001 * ROW);
    expect(listingCalls().map((args) => args.path)).toEqual(['/big', '/big/many']);
  });
});
