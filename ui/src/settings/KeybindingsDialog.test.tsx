import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DEFAULT_KEYBINDINGS } from '../common/keybindings';
import { KeybindingsDialog, type KeybindingsDialogProps } from './KeybindingsDialog';

function renderDialog(overrides: Partial<KeybindingsDialogProps> = {}) {
  const props: KeybindingsDialogProps = {
    isOpen: true,
    onClose: vi.fn(),
    onSave: vi.fn(),
    keybindings: { save: 'Cmd+Alt+S', custom: 'F9' },
    ...overrides,
  };
  const view = render(<KeybindingsDialog {...props} />);
  const rerender = (changes: Partial<KeybindingsDialogProps>) => view.rerender(<KeybindingsDialog {...props} {...changes} />);
  return { props, rerender };
}

const field = (label: string) => screen.getByRole('textbox', { name: label });
const save = () => userEvent.click(screen.getByRole('button', { name: 'Save' }));

test('lists the eleven commands with their combinations in dialog order', () => {
  renderDialog();
  const rows = [...document.querySelectorAll('.keybinding-item')].map((row) => [
    row.querySelector('.keybinding-label')!.textContent,
    (row.querySelector('.keybinding-input') as HTMLInputElement).value,
  ]);
  expect(rows).toEqual(
    DEFAULT_KEYBINDINGS.map(({ id, label, defaultKey }) => [label, id === 'save' ? 'Cmd+Alt+S' : defaultKey]),
  );
});

test('Control and Shift alone keep recording; then k records Cmd+Shift+K', async () => {
  renderDialog();
  await userEvent.click(field('Find'));
  expect(field('Find')).toHaveValue('Press keys...');
  expect(field('Find')).toHaveClass('keybinding-input', 'editing');
  fireEvent.keyDown(field('Find'), { key: 'Control', ctrlKey: true });
  fireEvent.keyDown(field('Find'), { key: 'Shift', ctrlKey: true, shiftKey: true });
  expect(field('Find')).toHaveValue('Press keys...');
  fireEvent.keyDown(field('Find'), { key: 'k', ctrlKey: true, shiftKey: true });
  expect(field('Find')).toHaveValue('Cmd+Shift+K');
  expect(field('Find')).not.toHaveClass('editing');
  expect(field('Find')).toHaveFocus();
});

test('a further key press on a focused input records again', async () => {
  renderDialog();
  await userEvent.click(field('Open File'));
  await userEvent.keyboard('{Control>}{Space}{/Control}');
  expect(field('Open File')).toHaveValue('Cmd+Space');
  await userEvent.keyboard('{F5}');
  expect(field('Open File')).toHaveValue('F5');
});

test('Escape and Tab are recorded, and neither closes the dialog nor leaves the input', async () => {
  const { props } = renderDialog();
  await userEvent.click(field('Close Tab'));
  await userEvent.keyboard('{Escape}');
  expect(field('Close Tab')).toHaveValue('Escape');
  await userEvent.keyboard('{Tab}');
  expect(field('Close Tab')).toHaveValue('Tab');
  expect(field('Close Tab')).toHaveFocus();
  expect(props.onClose).not.toHaveBeenCalled();
});

test('key presses taken by the recorder never reach the global shortcuts', async () => {
  const global = vi.fn();
  window.addEventListener('keydown', global);
  try {
    renderDialog();
    await userEvent.click(field('Close Tab'));
    await userEvent.keyboard('{Control>}w{/Control}');
    expect(field('Close Tab')).toHaveValue('Cmd+W');
    expect(global).not.toHaveBeenCalled();
  } finally {
    window.removeEventListener('keydown', global);
  }
});

test('the browser default of a recorded key press is suppressed', () => {
  renderDialog();
  fireEvent.focus(field('Save'));
  expect(fireEvent.keyDown(field('Save'), { key: 's', ctrlKey: true })).toBe(false);
});

test('leaving the input ends recording', async () => {
  renderDialog();
  await userEvent.click(field('Find'));
  await userEvent.click(screen.getByText('Click on a shortcut to change it, then press your desired key combination.'));
  expect(field('Find')).toHaveValue('Cmd+F');
});

test('Save without any change stores the map as loaded', async () => {
  const { props } = renderDialog();
  await save();
  expect(props.onSave).toHaveBeenCalledExactlyOnceWith({ save: 'Cmd+Alt+S', custom: 'F9' });
  expect(props.onClose).toHaveBeenCalledTimes(1);
});

test('the reset button restores its row default', async () => {
  const { props } = renderDialog();
  const resets = screen.getAllByTitle('Reset to default');
  await userEvent.click(resets[DEFAULT_KEYBINDINGS.findIndex(({ id }) => id === 'save')]);
  expect(field('Save')).toHaveValue('Cmd+S');
  await save();
  expect(props.onSave).toHaveBeenCalledWith({ save: 'Cmd+S', custom: 'F9' });
});

test('Reset All followed by Save stores all eleven ids with their defaults', async () => {
  const { props } = renderDialog();
  await userEvent.click(screen.getByRole('button', { name: 'Reset All' }));
  await save();
  expect(props.onSave).toHaveBeenCalledWith(Object.fromEntries(DEFAULT_KEYBINDINGS.map(({ id, defaultKey }) => [id, defaultKey])));
});

test.each([
  ['Cancel', () => userEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
  ['the close button', () => userEvent.click(screen.getByRole('button', { name: '✕' }))],
  ['a click on the overlay', () => userEvent.click(document.querySelector('.modal-overlay')!)],
])('%s closes without saving, and reopening shows the combinations in effect', async (_name, close) => {
  const { props, rerender } = renderDialog();
  await userEvent.click(field('Find'));
  await userEvent.keyboard('{Alt>}q{/Alt}');
  await close();
  expect(props.onClose).toHaveBeenCalledTimes(1);
  expect(props.onSave).not.toHaveBeenCalled();
  rerender({ isOpen: false });
  rerender({ isOpen: true, keybindings: { save: 'Cmd+Alt+S', custom: 'F9' } });
  expect(field('Find')).toHaveValue('Cmd+F');
});

test('reopening after a save shows the stored map the shell passes', () => {
  const { rerender } = renderDialog();
  rerender({ isOpen: false });
  rerender({ isOpen: true, keybindings: { find: 'Alt+Q' } });
  expect(field('Find')).toHaveValue('Alt+Q');
  expect(field('Save')).toHaveValue('Cmd+S');
});

test.each([
  ['q', 'Q'],
  ['{Shift>}Q{/Shift}', 'Shift+Q'],
  ['7', '7'],
  ['[Space]', 'Space'],
])('pressing %s alone is refused with a hint, and the row goes on recording', async (keys, combination) => {
  const { props } = renderDialog();
  await userEvent.click(field('Toggle Word Wrap'));
  await userEvent.keyboard(keys);
  expect(screen.getByRole('alert')).toHaveTextContent(`${combination} types text: hold Ctrl, Cmd or Alt with it.`);
  expect(field('Toggle Word Wrap')).toHaveValue('Press keys...');

  await userEvent.keyboard('{Alt>}q{/Alt}');
  expect(field('Toggle Word Wrap')).toHaveValue('Alt+Q');
  expect(screen.queryByRole('alert')).toBeNull();
  await save();
  expect(props.onSave).toHaveBeenCalledWith({ save: 'Cmd+Alt+S', custom: 'F9', wordWrap: 'Alt+Q' });
});

test('the hint goes when the row is left', async () => {
  renderDialog();
  await userEvent.click(field('Find'));
  await userEvent.keyboard('f');
  expect(screen.getByRole('alert')).toBeInTheDocument();
  await userEvent.click(screen.getByText('Click on a shortcut to change it, then press your desired key combination.'));
  expect(screen.queryByRole('alert')).toBeNull();
  expect(field('Find')).toHaveValue('Cmd+F');
});

test('a stored combination that types text shows the default it falls back to', () => {
  renderDialog({ keybindings: { wordWrap: 'Q', find: 'Shift+F' } });
  expect(field('Toggle Word Wrap')).toHaveValue('Alt+Z');
  expect(field('Find')).toHaveValue('Cmd+F');
});
