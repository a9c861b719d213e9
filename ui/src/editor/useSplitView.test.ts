import { act, renderHook } from '@testing-library/react';
import { useSplitView } from './useSplitView';

test('opening in the right pane turns split view on; toggling it off clears the pane', () => {
  const { result } = renderHook(() => useSplitView());
  act(() => result.current.openInRightPane('A'));
  expect(result.current).toMatchObject({ splitViewEnabled: true, rightPaneTabId: 'A' });
  act(() => result.current.toggleSplitView());
  expect(result.current).toMatchObject({ splitViewEnabled: false, rightPaneTabId: null });
  act(() => result.current.toggleSplitView());
  expect(result.current).toMatchObject({ splitViewEnabled: true, rightPaneTabId: null });
});

test('swapPanes puts the left tab on the right and hands back the previous right tab', () => {
  const { result } = renderHook(() => useSplitView());
  act(() => result.current.openInRightPane('R'));
  let returned: string | undefined;
  act(() => {
    returned = result.current.swapPanes('L');
  });
  expect(returned).toBe('R');
  expect(result.current.rightPaneTabId).toBe('L');
});

test('swapPanes without a right pane or a left tab does nothing', () => {
  const { result } = renderHook(() => useSplitView());
  act(() => result.current.toggleSplitView());
  expect(result.current.swapPanes('L')).toBeUndefined();
  act(() => result.current.openInRightPane('R'));
  expect(result.current.swapPanes(null)).toBeUndefined();
  expect(result.current.rightPaneTabId).toBe('R');
});

test('closeRightPane keeps split view on; disableSplitView turns it off', () => {
  const { result } = renderHook(() => useSplitView());
  act(() => result.current.openInRightPane('R'));
  act(() => result.current.closeRightPane());
  expect(result.current).toMatchObject({ splitViewEnabled: true, rightPaneTabId: null });
  act(() => result.current.openInRightPane('R'));
  act(() => result.current.disableSplitView());
  expect(result.current).toMatchObject({ splitViewEnabled: false, rightPaneTabId: null });
});
