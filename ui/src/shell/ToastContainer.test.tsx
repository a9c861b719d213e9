import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toastManager } from '../common/toastManager';
import { ToastContainer } from './ToastContainer';

afterEach(() => {
  toastManager.toasts = [];
  toastManager.notifyListeners();
});

test('shows nothing while there are no notifications', () => {
  const { container } = render(<ToastContainer />);
  expect(container).toBeEmptyDOMElement();
});

test('shows each notification with its icon and lets the user close it', async () => {
  render(<ToastContainer />);
  act(() => {
    toastManager.showError('Failed to open file', 'Failed to read file: /x');
    toastManager.showSuccess('File saved: a.txt');
  });
  const cards = screen.getAllByRole('alert');
  expect(cards.map((card) => card.textContent)).toEqual([
    '❌Failed to open file: Failed to read file: /x✕',
    '✅File saved: a.txt✕',
  ]);
  expect(cards[0]).toHaveClass('toast', 'toast-error');
  await userEvent.click(screen.getAllByRole('button', { name: 'Close notification' })[0]);
  expect(screen.getAllByRole('alert').map((card) => card.textContent)).toEqual(['✅File saved: a.txt✕']);
});
