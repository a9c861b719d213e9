import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toastManager } from '../common/toastManager';
import { GoToLineDialog, type GoToLineDialogProps } from './GoToLineDialog';

function renderDialog(overrides: Partial<GoToLineDialogProps> = {}) {
  const props: GoToLineDialogProps = { isOpen: true, onClose: vi.fn(), onGoToLine: vi.fn(), maxLine: 120, ...overrides };
  const view = render(<GoToLineDialog {...props} />);
  return { props, rerender: (changes: Partial<GoToLineDialogProps>) => view.rerender(<GoToLineDialog {...props} {...changes} />) };
}

const input = () => screen.getByPlaceholderText('Line number (1-120)');

afterEach(() => vi.restoreAllMocks());

test('renders nothing while closed', () => {
  renderDialog({ isOpen: false });
  expect(screen.queryByRole('dialog')).toBeNull();
});

test.each([
  ['120', 120],
  ['1', 1],
  ['2.7', 2],
])('going to %s moves to line %i and closes', async (typed, line) => {
  const { props } = renderDialog();
  await userEvent.type(input(), `${typed}{Enter}`);
  expect(props.onGoToLine).toHaveBeenCalledWith(line);
  expect(props.onClose).toHaveBeenCalledTimes(1);
});

test.each(['121', '0', '-3', ''])('the line %j shows the range warning and stays open', async (typed) => {
  const warning = vi.spyOn(toastManager, 'showWarning');
  const { props } = renderDialog();
  if (typed) await userEvent.type(input(), typed);
  await userEvent.click(screen.getByRole('button', { name: 'Go' }));
  expect(warning).toHaveBeenCalledWith('Please enter a line number between 1 and 120');
  expect(props.onGoToLine).not.toHaveBeenCalled();
  expect(props.onClose).not.toHaveBeenCalled();
  expect(input()).toBeInTheDocument();
});

test('each opening focuses the input and selects the number typed last time', async () => {
  const select = vi.spyOn(HTMLInputElement.prototype, 'select');
  const { rerender } = renderDialog();
  expect(input()).toHaveFocus();
  await userEvent.type(input(), '42');
  rerender({ isOpen: false });
  select.mockClear();
  rerender({ isOpen: true });
  expect(input()).toHaveValue(42);
  expect(input()).toHaveFocus();
  expect(select).toHaveBeenCalledTimes(1);
});

test('the input offers the document range', () => {
  renderDialog({ maxLine: 3 });
  const field = screen.getByPlaceholderText('Line number (1-3)');
  expect(field).toHaveAttribute('min', '1');
  expect(field).toHaveAttribute('max', '3');
});

test.each([
  ['Cancel', () => userEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
  ['the close button', () => userEvent.click(screen.getByRole('button', { name: '×' }))],
  ['Escape', () => userEvent.keyboard('{Escape}')],
  ['a click on the overlay', () => userEvent.click(document.querySelector('.modal-overlay')!)],
])('%s closes without moving', async (_name, act) => {
  const { props } = renderDialog();
  await act();
  expect(props.onClose).toHaveBeenCalledTimes(1);
  expect(props.onGoToLine).not.toHaveBeenCalled();
});

test('a click inside the box does not close it', async () => {
  const { props } = renderDialog();
  await userEvent.click(screen.getByRole('heading', { name: 'Go to Line' }));
  expect(props.onClose).not.toHaveBeenCalled();
});
