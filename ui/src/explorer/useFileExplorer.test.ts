import { act, renderHook } from '@testing-library/react';
import { toastManager } from '../common/toastManager';
import { installFakeHost, type FakeHost } from '../framework/testing';
import { useFileExplorer, type StoredExplorerLayout } from './useFileExplorer';

let host: FakeHost;

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  toastManager.toasts = [];
  host = installFakeHost({ open_folder_dialog: () => '/chosen' });
});

test('starts hidden at the default width with the folder it was given', () => {
  const { result } = renderHook(() => useFileExplorer('/start'));
  expect(result.current).toMatchObject({ openedFolder: '/start', sidebarCollapsed: true, sidebarWidth: 250 });
  expect(renderHook(() => useFileExplorer()).result.current.openedFolder).toBeNull();
});

describe('openFolder', () => {
  test('shows the chosen folder and gives it back', async () => {
    const { result } = renderHook(() => useFileExplorer());
    await act(async () => expect(await result.current.openFolder()).toBe('/chosen'));
    expect(result.current).toMatchObject({ openedFolder: '/chosen', sidebarCollapsed: false });
  });

  test('a cancel changes nothing', async () => {
    host.on('open_folder_dialog', () => null);
    const { result } = renderHook(() => useFileExplorer('/start'));
    await act(async () => expect(await result.current.openFolder()).toBeNull());
    expect(result.current).toMatchObject({ openedFolder: '/start', sidebarCollapsed: true });
    expect(toastManager.toasts).toEqual([]);
  });

  test('a failed dialog changes nothing and tells the user why', async () => {
    host.on('open_folder_dialog', () => {
      throw 'Dialog timeout';
    });
    const { result } = renderHook(() => useFileExplorer('/start'));
    await act(async () => expect(await result.current.openFolder()).toBeNull());
    expect(result.current).toMatchObject({ openedFolder: '/start', sidebarCollapsed: true });
    expect(toastManager.toasts.map((toast) => [toast.type, toast.message])).toEqual([
      ['error', 'Failed to open folder dialog: Dialog timeout'],
    ]);
  });
});

test('closeFolder hides the sidebar; toggleSidebar flips it; setOpenedFolder leaves it alone', () => {
  const { result } = renderHook(() => useFileExplorer('/start'));
  act(() => result.current.toggleSidebar());
  expect(result.current.sidebarCollapsed).toBe(false);
  act(() => result.current.closeFolder());
  expect(result.current).toMatchObject({ openedFolder: null, sidebarCollapsed: true });
  act(() => result.current.setOpenedFolder('/other'));
  expect(result.current).toMatchObject({ openedFolder: '/other', sidebarCollapsed: true });
  act(() => result.current.updateSidebarWidth(1000));
  expect(result.current.sidebarWidth).toBe(1000);
});

describe('the stored layout', () => {
  function renderWithStored(initial: StoredExplorerLayout | null) {
    return renderHook(({ stored }) => useFileExplorer(null, stored), { initialProps: { stored: initial } });
  }

  test('is applied once the settings have loaded, showing the folder as it was left', () => {
    const { result, rerender } = renderWithStored(null);
    expect(result.current).toMatchObject({ openedFolder: null, sidebarCollapsed: true, sidebarWidth: 250 });
    rerender({ stored: { openedFolder: '/w', sidebarWidth: 320 } });
    expect(result.current).toMatchObject({ openedFolder: '/w', sidebarCollapsed: false, sidebarWidth: 320 });
  });

  test('is applied only once, so later setting changes do not override the session', () => {
    const { result, rerender } = renderWithStored({ openedFolder: '/w', sidebarWidth: 320 });
    act(() => result.current.closeFolder());
    act(() => result.current.updateSidebarWidth(200));
    rerender({ stored: { openedFolder: '/again', sidebarWidth: 500 } });
    expect(result.current).toMatchObject({ openedFolder: null, sidebarCollapsed: true, sidebarWidth: 200 });
  });

  test('without a stored folder the sidebar stays hidden; a width outside the range is held within it', () => {
    const { result } = renderWithStored({ openedFolder: null, sidebarWidth: 5000 });
    expect(result.current).toMatchObject({ openedFolder: null, sidebarCollapsed: true, sidebarWidth: 600 });
  });
});
