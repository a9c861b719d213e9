import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ExternalChangePrompt } from './ExternalChangePrompt';

function renderPrompt(tabId = 'A', handlers: { onReload?: () => unknown; onIgnore?: () => unknown } = {}) {
  const onReload = vi.fn(handlers.onReload ?? (() => {}));
  const onIgnore = vi.fn(handlers.onIgnore ?? (() => {}));
  const view = render(<ExternalChangePrompt tabId={tabId} fileName="notes.txt" onReload={onReload} onIgnore={onIgnore} />);
  const rerender = (id: string) =>
    view.rerender(<ExternalChangePrompt tabId={id} fileName="notes.txt" onReload={onReload} onIgnore={onIgnore} />);
  return { ...view, onReload, onIgnore, rerender };
}

test('names the file and offers Reload and Ignore', () => {
  const { container } = renderPrompt();
  expect(container.querySelector('.external-change-message')).toHaveTextContent('notes.txt has been modified externally.');
  expect(screen.getByText('notes.txt').tagName).toBe('STRONG');
  expect(screen.getByRole('button', { name: 'Reload' })).toHaveClass('external-change-btn', 'external-change-btn-primary');
  expect(screen.getByRole('button', { name: 'Ignore' })).toHaveClass('external-change-btn');
});

test.each(['Reload', 'Ignore'] as const)('%s hides the banner and calls its handler', async (button) => {
  const { onReload, onIgnore } = renderPrompt();
  await userEvent.click(screen.getByRole('button', { name: button }));
  expect(screen.queryByText(/modified externally/)).not.toBeInTheDocument();
  expect((button === 'Reload' ? onReload : onIgnore)).toHaveBeenCalledTimes(1);
});

test('the banner shows again when another tab becomes active', async () => {
  const { rerender } = renderPrompt('A');
  await userEvent.click(screen.getByRole('button', { name: 'Ignore' }));
  rerender('B');
  expect(screen.getByText(/modified externally/)).toBeInTheDocument();
});

test('a failed reload keeps the question on screen', async () => {
  renderPrompt('A', { onReload: () => Promise.reject(new Error('gone')) });
  await userEvent.click(screen.getByRole('button', { name: 'Reload' }));
  expect(await screen.findByText(/modified externally/)).toBeInTheDocument();
});
