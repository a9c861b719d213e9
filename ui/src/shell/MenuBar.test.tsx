import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MenuBar, type MenuBarProps } from './MenuBar';

const ACTIONS = [
  'onNew', 'onOpen', 'onOpenFolder', 'onSave', 'onSaveAs', 'onClose', 'onFind', 'onReplace', 'onGoToLine',
  'onToggleTheme', 'onToggleWordWrap', 'onToggleReadOnly', 'onOpenSettings', 'onOpenKeybindings',
  'onToggleExplorer', 'onToggleSplitView', 'onOpenInRightPane', 'onSwapPanes', 'onCopyPath',
  'onChangeLanguage', 'onOpenRecent',
] as const;

function renderMenu(overrides: Partial<MenuBarProps> = {}) {
  const props = {
    ...Object.fromEntries(ACTIONS.map((name) => [name, vi.fn()])),
    recentFiles: [],
    settings: { theme: 'dark', wordWrap: false },
    hasActiveTab: true,
    isReadOnly: false,
    activeTabPath: '/w/a.txt',
    splitViewEnabled: false,
    hasRightPane: false,
    ...overrides,
  } as MenuBarProps;
  render(<MenuBar {...props} />);
  return props;
}

const dropdown = () => document.querySelector('.menu-dropdown') as HTMLElement | null;
const option = (label: string) => within(dropdown()!).getByText(label).closest('.menu-option') as HTMLElement;

async function openMenu(title: 'File' | 'Edit' | 'View') {
  await userEvent.click(screen.getByText(title));
  expect(dropdown()).not.toBeNull();
}

test('a title click opens its menu, another title switches, the same title closes', async () => {
  renderMenu();
  await openMenu('File');
  expect(option('New')).toBeInTheDocument();
  await userEvent.click(screen.getByText('Edit'));
  expect(option('Find...')).toBeInTheDocument();
  await userEvent.click(screen.getByText('Edit'));
  expect(dropdown()).toBeNull();
});

test('choosing an item runs it once and the menu stays closed', async () => {
  const props = renderMenu();
  await openMenu('File');
  await userEvent.click(within(option('Save')).getByText('Save'));
  expect(props.onSave).toHaveBeenCalledTimes(1);
  expect(dropdown()).toBeNull();
});

test('a click on a disabled item runs nothing but closes the menu', async () => {
  const props = renderMenu({ hasActiveTab: false });
  await openMenu('File');
  await userEvent.click(option('Save'));
  expect(props.onSave).not.toHaveBeenCalled();
  expect(dropdown()).toBeNull();
});

test('the menu closes when the pointer leaves its list, not the title', async () => {
  renderMenu();
  await openMenu('View');
  await userEvent.unhover(screen.getByText('View'));
  expect(dropdown()).not.toBeNull();
  await userEvent.hover(dropdown()!);
  await userEvent.unhover(dropdown()!);
  expect(dropdown()).toBeNull();
});

describe('enabling', () => {
  const disabled = (label: string) => option(label).classList.contains('disabled');

  test('document items need an active tab', async () => {
    renderMenu({ hasActiveTab: false, activeTabPath: null });
    await openMenu('File');
    expect(['New', 'Open File...', 'Open Folder...', 'Save', 'Save As...', 'Close Tab'].map(disabled)).toEqual([
      false, false, false, true, true, true,
    ]);
    await openMenu('Edit');
    expect(['Find...', 'Find & Replace...', 'Go to Line...'].map(disabled)).toEqual([true, true, true]);
    await openMenu('View');
    expect(['Read-Only', 'Open in Right Pane', 'Copy File Path', 'Toggle Explorer'].map(disabled)).toEqual([
      true, true, true, false,
    ]);
  });

  test.each([
    [{ hasActiveTab: true, splitViewEnabled: false }, true],
    [{ hasActiveTab: true, splitViewEnabled: true }, false],
    [{ hasActiveTab: false, splitViewEnabled: true }, true],
  ])('Open in Right Pane with %o is disabled: %s', async (state, isDisabled) => {
    renderMenu(state);
    await openMenu('View');
    expect(disabled('Open in Right Pane')).toBe(isDisabled);
  });

  test.each([
    [false, true],
    [true, false],
  ])('Swap Panes with a right-pane tab %s is disabled: %s', async (hasRightPane, isDisabled) => {
    renderMenu({ hasRightPane, splitViewEnabled: true });
    await openMenu('View');
    expect(disabled('Swap Panes')).toBe(isDisabled);
  });

  test.each([
    ['/w/a.txt', false],
    ['', true],
    [null, true],
  ])('Copy File Path for path %j is disabled: %s', async (activeTabPath, isDisabled) => {
    renderMenu({ activeTabPath });
    await openMenu('View');
    expect(disabled('Copy File Path')).toBe(isDisabled);
  });

  test('the editor-key reminders are never enabled and say which key to use', async () => {
    const props = renderMenu();
    await openMenu('Edit');
    const reminder = option('Delete Line');
    expect(reminder).toHaveClass('menu-option disabled');
    expect(reminder).toHaveAttribute('title', 'Use Cmd/Ctrl + Shift + K in editor');
    expect(within(reminder).getByText('Ctrl+Shift+K')).toHaveClass('shortcut');
    expect(within(option('Duplicate Line')).getByText('⇧⌥↓')).toBeInTheDocument();
    await userEvent.click(reminder);
    expect(Object.values(props).filter((value) => vi.isMockFunction(value) && value.mock.calls.length)).toEqual([]);
  });
});

test('shortcut labels follow the platform', async () => {
  renderMenu();
  await openMenu('File');
  expect(within(option('Save As...')).getByText('Ctrl+Shift+S')).toHaveClass('shortcut');
  expect(within(option('New')).getByText('Ctrl+N')).toBeInTheDocument();
  await openMenu('View');
  expect(within(option('Split View')).getByText('Ctrl+\\')).toBeInTheDocument();
});

describe('recent files', () => {
  test('without any, the File menu has one divider between Save As... and Close Tab', async () => {
    renderMenu();
    await openMenu('File');
    expect(screen.queryByText('Recent Files')).toBeNull();
    expect(option('Save As...').nextElementSibling).toHaveClass('menu-divider');
    expect(option('Save As...').nextElementSibling!.nextElementSibling).toBe(option('Close Tab'));
  });

  test('each is listed by its last segment and opens by its full path', async () => {
    const props = renderMenu({ recentFiles: ['C:\\work\\notes.txt', '/home/u/<em>x.md'] });
    await openMenu('File');
    const submenu = screen.getByText('Recent Files').closest('.menu-submenu') as HTMLElement;
    const labels = [...submenu.querySelectorAll('.menu-dropdown-nested .menu-option')].map((item) => item.textContent);
    expect(labels).toEqual(['notes.txt', '<em>x.md']);
    await userEvent.click(within(submenu).getByText('notes.txt'));
    expect(props.onOpenRecent).toHaveBeenCalledWith('C:\\work\\notes.txt');
    expect(dropdown()).toBeNull();
  });
});

test('check marks follow the settings and the tab', async () => {
  renderMenu({ settings: { theme: 'dark', wordWrap: true }, isReadOnly: true, splitViewEnabled: true });
  await openMenu('View');
  for (const label of ['✓ Enable Dark Theme', '✓ Word Wrap', '✓ Read-Only', '✓ Split View']) {
    expect(option(label)).toBeInTheDocument();
  }
});

test('in the light theme the theme item has no check mark and flips the theme', async () => {
  const props = renderMenu({ settings: { theme: 'light', wordWrap: false } });
  await openMenu('View');
  await userEvent.click(option('Enable Dark Theme'));
  expect(props.onToggleTheme).toHaveBeenCalledTimes(1);
});

test('the Language submenu offers 34 languages in four groups', async () => {
  const props = renderMenu();
  await openMenu('View');
  const language = screen.getByText('Language').closest('.menu-submenu') as HTMLElement;
  const groups = [...language.querySelectorAll(':scope > .menu-dropdown-nested > .menu-submenu')] as HTMLElement[];
  expect(groups.map((group) => group.firstElementChild!.textContent)).toEqual([
    'Web', 'Programming', 'Data & Config', 'Scripts & Docs',
  ]);
  const lists = groups.map((group) => group.querySelector('.menu-dropdown-nested') as HTMLElement);
  expect(lists.map((list) => list.style.top)).toEqual(['', '-100px', '-50px', '-30px']);
  expect(lists.map((list) => list.querySelectorAll('.menu-option').length)).toEqual([7, 15, 6, 6]);
  expect(within(lists[1]).getByText('C++')).toBeInTheDocument();

  await userEvent.click(within(lists[3]).getByText('Plain Text'));
  expect(props.onChangeLanguage).toHaveBeenCalledWith('plaintext');
  expect(dropdown()).toBeNull();
});
