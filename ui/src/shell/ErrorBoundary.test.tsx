import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { toastManager } from '../common/toastManager';
import { ErrorBoundary } from './ErrorBoundary';

let shouldThrow = true;
function Fragile() {
  const [mountedAt] = useState(() => 'fresh');
  if (shouldThrow) throw new Error('render exploded');
  return <p>App is back ({mountedAt})</p>;
}

beforeEach(() => {
  shouldThrow = true;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  toastManager.toasts = [];
  vi.restoreAllMocks();
});

test('a rendering failure shows the error screen with its details, and Try Again mounts the app anew', async () => {
  render(
    <ErrorBoundary>
      <Fragile />
    </ErrorBoundary>,
  );
  expect(screen.getByRole('heading', { name: 'Something went wrong' })).toBeInTheDocument();
  expect(screen.getByText('The application encountered an unexpected error.')).toBeInTheDocument();
  const details = screen.getByText('Error Details').closest('details')!;
  expect(details.open).toBe(false);
  expect(details.querySelector('.error-boundary-stack')?.textContent).toMatch(/^Error: render exploded\s+at Fragile/);
  expect(console.error).toHaveBeenCalledWith('React Error Boundary caught an error:', expect.any(Error), expect.anything());
  expect(toastManager.toasts.map((t) => t.message)).toEqual([
    'Application error occurred. Please try refreshing the page.: render exploded',
  ]);

  shouldThrow = false;
  await userEvent.click(screen.getByRole('button', { name: 'Try Again' }));
  expect(screen.getByText('App is back (fresh)')).toBeInTheDocument();
});

test('Reload Page reloads the page', async () => {
  const reload = vi.fn();
  vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, reload });
  render(
    <ErrorBoundary>
      <Fragile />
    </ErrorBoundary>,
  );
  await userEvent.click(screen.getByRole('button', { name: 'Reload Page' }));
  expect(reload).toHaveBeenCalledTimes(1);
});
