import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { CommandPalette, type CommandPaletteProps, type PaletteCommand } from './CommandPalette';
import { paletteCommands } from './paletteCommands';

function renderPalette(overrides: Partial<CommandPaletteProps> = {}) {
  const commands: PaletteCommand[] = paletteCommands(null).map(
    (command) => ({ ...command, action: vi.fn() }),
  );
  const props: CommandPaletteProps = { isOpen: true, onClose: vi.fn(), commands, ...overrides };
  const view = render(<CommandPalette {...props} />);
  const rerender = (changes: Partial<CommandPaletteProps>) => view.rerender(<CommandPalette {...props} {...changes} />);
  return { props, commands, rerender };
}

const input = () => screen.getByPlaceholderText('Type a command...');
const listedLabels = () => [...document.querySelectorAll('.command-palette-item-label')].map((label) => label.textContent);
const selectedLabel = () => document.querySelector('.command-palette-item.selected .command-palette-item-label')?.textContent;

test('opens with the focus in the query and every entry listed, the first selected', () => {
  renderPalette();
  expect(input()).toHaveFocus();
  expect(listedLabels()).toEqual([
    'Format JSON',
    'Minify JSON',
    'Validate JSON',
    'Sort JSON Keys',
    'Format XML',
    'Validate XML',
    'Format YAML',
  ]);
  expect(selectedLabel()).toBe('Format JSON');
});

test.each([
  ['json', ['Format JSON', 'Minify JSON', 'Validate JSON', 'Sort JSON Keys']],
  ['indentation', ['Format JSON', 'Format XML', 'Format YAML']],
  ['VALID', ['Validate JSON', 'Validate XML']],
  ['yaml', ['Format YAML']],
])('the query %j lists %o by label, description or category', async (query, labels) => {
  renderPalette();
  await userEvent.type(input(), query);
  expect(listedLabels()).toEqual(labels);
});

test('a query no entry contains shows "No commands found", and Enter does nothing', async () => {
  const { props, commands } = renderPalette();
  await userEvent.type(input(), 'zzz{Enter}');
  expect(screen.getByText('No commands found')).toHaveClass('command-palette-empty');
  for (const command of commands) expect(command.action).not.toHaveBeenCalled();
  expect(props.onClose).not.toHaveBeenCalled();
});

test('the arrows move the selection and stop at both ends', async () => {
  renderPalette();
  await userEvent.type(input(), 'xml');
  await userEvent.keyboard('{ArrowUp}');
  expect(selectedLabel()).toBe('Format XML');
  await userEvent.keyboard('{ArrowDown}{ArrowDown}{ArrowDown}');
  expect(selectedLabel()).toBe('Validate XML');
  await userEvent.keyboard('{ArrowUp}');
  expect(selectedLabel()).toBe('Format XML');
});

test('Enter runs the selected entry, then closes', async () => {
  const { props, commands } = renderPalette();
  await userEvent.keyboard('{ArrowDown}{ArrowDown}{Enter}');
  expect(commands[2].action).toHaveBeenCalledTimes(1);
  expect(props.onClose).toHaveBeenCalledTimes(1);
});

test('changing the query selects the first entry again', async () => {
  renderPalette();
  await userEvent.keyboard('{ArrowDown}{ArrowDown}');
  await userEvent.type(input(), 'f');
  expect(selectedLabel()).toBe('Format JSON');
});

test('the pointer selects an entry and a click runs it, then closes', async () => {
  const { props, commands } = renderPalette();
  await userEvent.hover(screen.getByText('Sort JSON Keys'));
  expect(selectedLabel()).toBe('Sort JSON Keys');
  await userEvent.click(screen.getByText('Format YAML with proper indentation'));
  expect(commands[6].action).toHaveBeenCalledTimes(1);
  expect(props.onClose).toHaveBeenCalledTimes(1);
});

test.each([
  ['Escape', () => userEvent.keyboard('{Escape}')],
  ['a click on the overlay', () => userEvent.click(document.querySelector('.command-palette-overlay')!)],
])('%s closes without running anything', async (_name, close) => {
  const { props, commands } = renderPalette();
  await close();
  expect(props.onClose).toHaveBeenCalledTimes(1);
  for (const command of commands) expect(command.action).not.toHaveBeenCalled();
});

test('a click inside the box does not close it', async () => {
  const { props } = renderPalette();
  await userEvent.click(input());
  expect(props.onClose).not.toHaveBeenCalled();
});

test('each opening empties the query and selects the first entry', async () => {
  const { rerender } = renderPalette();
  await userEvent.type(input(), 'xml{ArrowDown}');
  rerender({ isOpen: false });
  expect(screen.queryByPlaceholderText('Type a command...')).toBeNull();
  rerender({ isOpen: true });
  expect(input()).toHaveValue('');
  expect(input()).toHaveFocus();
  expect(selectedLabel()).toBe('Format JSON');
});
