import { act, createEvent, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import type { Tab } from '../records/tab';
import { makeTab } from '../test/tabs';
import { TabBar, type TabBarProps } from './TabBar';

const threeTabs = () => [
  makeTab({ id: 'a', title: 'a.txt' }),
  makeTab({ id: 'b', title: 'b.txt' }),
  makeTab({ id: 'c', title: 'c.txt' }),
];

function renderBar(overrides: Partial<TabBarProps> = {}) {
  const props: TabBarProps = {
    tabs: threeTabs(),
    activeTabId: 'a',
    onTabClick: vi.fn(),
    onTabClose: vi.fn(),
    onNewTab: vi.fn(),
    onReorder: vi.fn(),
    onRename: vi.fn(),
    ...overrides,
  };
  render(<TabBar {...props} />);
  return props;
}

const tabElement = (title: string) => screen.getByText(title).closest('.tab') as HTMLElement;

describe('clicking', () => {
  test('a tab activates it', async () => {
    const props = renderBar();
    await userEvent.click(screen.getByText('b.txt'));
    expect(props.onTabClick).toHaveBeenCalledWith('b');
  });

  test('the close button of an inactive tab closes it without activating it', async () => {
    const props = renderBar();
    await userEvent.click(within(tabElement('c.txt')).getByTitle('Close Tab'));
    expect(props.onTabClose).toHaveBeenCalledWith('c');
    expect(props.onTabClick).not.toHaveBeenCalled();
  });

  test('the new-file button asks for a new tab', async () => {
    const props = renderBar();
    const button = screen.getByTitle('New File (Cmd+N)');
    expect(button).toHaveTextContent('+');
    await userEvent.click(button);
    expect(props.onNewTab).toHaveBeenCalledTimes(1);
  });
});

test('marks the active tab and an unsaved one, and shows names as text', () => {
  renderBar({
    tabs: [makeTab({ id: 'a', title: 'a.txt' }), makeTab({ id: 'x', title: '<b>bold</b>', isDirty: true })],
  });
  expect(tabElement('a.txt')).toHaveClass('tab active');
  const dirty = tabElement('<b>bold</b>');
  expect(dirty).not.toHaveClass('active');
  expect(within(dirty).getByText('●')).toHaveClass('dirty-indicator');
  expect(dirty.querySelector('b')).toBeNull();
});

describe('renaming', () => {
  async function startRenaming(title: string) {
    await userEvent.dblClick(screen.getByText(title));
    return screen.getByRole('textbox') as HTMLInputElement;
  }

  test('a double-click offers the whole title, selected, in an input', async () => {
    renderBar();
    const input = await startRenaming('b.txt');
    expect(input).toHaveClass('tab-rename-input');
    expect(input).toHaveFocus();
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, 'b.txt'.length]);
  });

  test('Enter commits the typed name exactly once', async () => {
    const props = renderBar();
    const input = await startRenaming('b.txt');
    await userEvent.clear(input);
    await userEvent.type(input, '  new name {Enter}');
    expect(screen.queryByRole('textbox')).toBeNull();
    await userEvent.click(screen.getByText('a.txt'));
    expect(props.onRename).toHaveBeenCalledTimes(1);
    expect(props.onRename).toHaveBeenCalledWith('b', '  new name ');
  });

  test('leaving the input commits exactly once', async () => {
    const props = renderBar();
    const input = await startRenaming('b.txt');
    await userEvent.clear(input);
    await userEvent.type(input, 'c.md');
    await userEvent.click(screen.getByText('a.txt'));
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(props.onRename).toHaveBeenCalledTimes(1);
    expect(props.onRename).toHaveBeenCalledWith('b', 'c.md');
  });

  test('Escape commits nothing and keeps the title', async () => {
    const props = renderBar();
    const input = await startRenaming('b.txt');
    await userEvent.type(input, 'changed{Escape}');
    expect(screen.queryByRole('textbox')).toBeNull();
    await userEvent.click(document.body);
    expect(props.onRename).not.toHaveBeenCalled();
    expect(screen.getByText('b.txt')).toBeInTheDocument();
  });

  // Browsers may blur the input while it is being removed after Enter or Escape.
  test.each([
    ['Enter', 1],
    ['Escape', 0],
  ])('a blur right after %s adds no commit', async (key, commits) => {
    const props = renderBar();
    const input = await startRenaming('b.txt');
    act(() => {
      fireEvent.keyDown(input, { key });
      fireEvent.blur(input);
    });
    expect(props.onRename).toHaveBeenCalledTimes(commits);
  });

  test('clicks inside the input do not reach the tab', async () => {
    const props = renderBar();
    const input = await startRenaming('b.txt');
    vi.mocked(props.onTabClick).mockClear();
    await userEvent.click(input);
    await userEvent.dblClick(input);
    expect(props.onTabClick).not.toHaveBeenCalled();
    expect(input).toBeInTheDocument();
  });
});

describe('dragging', () => {
  function ReorderingBar({ onReorder }: { onReorder: (from: number, to: number) => void }) {
    const [tabs, setTabs] = useState<Tab[]>(threeTabs);
    const reorder = (from: number, to: number) => {
      onReorder(from, to);
      setTabs((current) => {
        const next = [...current];
        next.splice(to, 0, ...next.splice(from, 1));
        return next;
      });
    };
    return (
      <TabBar
        tabs={tabs}
        activeTabId="a"
        onTabClick={() => {}}
        onTabClose={() => {}}
        onNewTab={() => {}}
        onReorder={reorder}
        onRename={() => {}}
      />
    );
  }

  const order = () => [...document.querySelectorAll('.tab')].map((tab) => tab.textContent?.replace('×', ''));

  function fakeDataTransfer() {
    const data = new Map<string, string>();
    return {
      data,
      effectAllowed: 'all',
      dropEffect: 'none',
      setData: (type: string, value: string) => void data.set(type, value),
      getData: (type: string) => data.get(type) ?? '',
    };
  }

  test('moves the first of three tabs past the others while it passes over them', () => {
    const onReorder = vi.fn();
    render(<ReorderingBar onReorder={onReorder} />);
    const dataTransfer = fakeDataTransfer();
    fireEvent.dragStart(tabElement('a.txt'), { dataTransfer });
    expect(dataTransfer.effectAllowed).toBe('move');
    expect(Object.fromEntries(dataTransfer.data)).toEqual({ 'application/x-tab-index': '0', 'text/plain': '0' });

    fireEvent.dragEnter(tabElement('b.txt'), { dataTransfer });
    fireEvent.dragEnter(tabElement('c.txt'), { dataTransfer });
    expect(onReorder.mock.calls).toEqual([[0, 1], [1, 2]]);
    expect(order()).toEqual(['b.txt', 'c.txt', 'a.txt']);
    expect(tabElement('a.txt')).toHaveClass('dragging');

    fireEvent.dragEnd(tabElement('a.txt'), { dataTransfer });
    expect(order()).toEqual(['b.txt', 'c.txt', 'a.txt']);
    expect(tabElement('a.txt')).not.toHaveClass('dragging');
  });

  test('cancels the browser default over tabs so nothing navigates', () => {
    render(<ReorderingBar onReorder={() => {}} />);
    const dataTransfer = fakeDataTransfer();
    fireEvent.dragStart(tabElement('a.txt'), { dataTransfer });
    for (const make of [createEvent.dragOver, createEvent.dragLeave, createEvent.drop]) {
      const event = make(tabElement('b.txt'), { dataTransfer, cancelable: true });
      fireEvent(tabElement('b.txt'), event);
      expect(event.defaultPrevented).toBe(true);
    }
    expect(dataTransfer.dropEffect).toBe('move');
    expect(tabElement('a.txt')).not.toHaveClass('dragging');
  });

  test('a drag that enters its own tab or starts elsewhere reorders nothing', () => {
    const onReorder = vi.fn();
    render(<ReorderingBar onReorder={onReorder} />);
    fireEvent.dragEnter(tabElement('b.txt'), { dataTransfer: fakeDataTransfer() });
    fireEvent.dragStart(tabElement('a.txt'), { dataTransfer: fakeDataTransfer() });
    fireEvent.dragEnter(tabElement('a.txt'), { dataTransfer: fakeDataTransfer() });
    expect(onReorder).not.toHaveBeenCalled();
  });
});
