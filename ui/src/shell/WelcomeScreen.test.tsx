import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { WelcomeScreen } from './WelcomeScreen';

test('each action button calls its own action', async () => {
  const props = { onNewFile: vi.fn(), onOpenFile: vi.fn(), onOpenFolder: vi.fn() };
  render(<WelcomeScreen {...props} />);
  for (const [title, action] of [
    ['New File', props.onNewFile],
    ['Open File', props.onOpenFile],
    ['Open Folder', props.onOpenFolder],
  ] as const) {
    await userEvent.click(screen.getByRole('button', { name: new RegExp(title) }));
    expect(action).toHaveBeenCalledTimes(1);
  }
});

test('lists the shortcut hints with glyph caps marked as icons', () => {
  const { container } = render(<WelcomeScreen onNewFile={() => {}} onOpenFile={() => {}} onOpenFolder={() => {}} />);
  const hints = [...container.querySelectorAll('.welcome-shortcut')].map((hint) => [
    hint.querySelector('.welcome-shortcut-desc')!.textContent,
    [...hint.querySelectorAll('.welcome-key')].map((key) => key.textContent).join(' '),
  ]);
  expect(hints).toEqual([
    ['New File', '⌘ N'],
    ['Open File', '⌘ O'],
    ['Save File', '⌘ S'],
    ['Find', '⌘ F'],
    ['Find & Replace', '⌘ H'],
    ['Go to Line', '⌘ G'],
    ['Command Palette', '⌘ ⇧ P'],
    ['Toggle Sidebar', '⌘ B'],
  ]);
  const iconKeys = [...container.querySelectorAll('.welcome-key.icon')].map((key) => key.textContent);
  expect(new Set(iconKeys)).toEqual(new Set(['⌘', '⇧']));
  expect(screen.getByRole('heading', { name: 'QORVEX Editor' })).toHaveClass('welcome-title');
});
