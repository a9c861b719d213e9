import { act, render, screen, waitFor } from '@testing-library/react';
import type { Tab } from '../records/tab';
import { makeTab } from '../test/tabs';
import { ActiveStatusBar } from './ActiveStatusBar';

function renderBar() {
  let tabs: readonly Tab[] = [makeTab({ id: 'a', content: 'one two', cursorLine: 1, cursorColumn: 1 })];
  const listeners = new Set<() => void>();
  const view = render(
    <ActiveStatusBar
      tab={tabs[0]}
      currentTabs={() => tabs}
      subscribeActivity={(listener) => {
        listeners.add(listener);
        return () => void listeners.delete(listener);
      }}
      fontSize={14}
      showMinimap={false}
      onZoomIn={() => {}}
      onZoomOut={() => {}}
      onToggleMinimap={() => {}}
    />,
  );
  /** What the editor reports while a key press is handled: the record changes, the listeners hear of it. */
  const moveCaret = (cursorLine: number, cursorColumn: number) =>
    act(() => {
      tabs = [{ ...tabs[0], cursorLine, cursorColumn }];
      for (const listener of [...listeners]) listener();
    });
  return { view, moveCaret, listeners };
}

const caret = () => screen.getByTitle('Line and Column');

afterEach(() => vi.restoreAllMocks());

test('the caret reaches the bar once input pauses, the last of a burst of moves', async () => {
  const { moveCaret } = renderBar();
  moveCaret(1, 2);
  moveCaret(1, 3);
  moveCaret(2, 1);
  expect(caret()).toHaveTextContent('Ln 1, Col 1');
  await waitFor(() => expect(caret()).toHaveTextContent('Ln 2, Col 1'));
});

test('a bar taken away before the paint stops listening and is not rendered again', async () => {
  const errors = vi.spyOn(console, 'error');
  const { view, moveCaret, listeners } = renderBar();
  moveCaret(4, 2);
  view.unmount();
  expect(listeners.size).toBe(0);
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10)));
  expect(errors).not.toHaveBeenCalled();
});
