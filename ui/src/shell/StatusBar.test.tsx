import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { StatusBar, type StatusBarProps } from './StatusBar';

function renderStatus(overrides: Partial<StatusBarProps> = {}) {
  const props: StatusBarProps = {
    line: 3,
    column: 7,
    language: 'toml',
    encoding: 'UTF-8',
    eol: 'CRLF',
    counts: { chars: 9, words: 2 },
    fileSize: 9,
    selectionLength: 0,
    fontSize: 14,
    showMinimap: false,
    onZoomIn: vi.fn(),
    onZoomOut: vi.fn(),
    onToggleMinimap: vi.fn(),
    ...overrides,
  };
  render(<StatusBar {...props} />);
  return props;
}

test('describes the document item by item, each with its tooltip', () => {
  renderStatus();
  expect(screen.getByTitle('Language')).toHaveTextContent('TOML');
  expect(screen.getByTitle('Line Ending')).toHaveTextContent('CRLF');
  expect(screen.getByTitle('Encoding')).toHaveTextContent('UTF-8');
  expect(screen.getByTitle('File Size')).toHaveTextContent('9 B');
  expect(screen.getByTitle('Line and Column')).toHaveTextContent('Ln 3, Col 7');
  expect(screen.getByTitle('Character and Word Count')).toHaveTextContent('9 chars, 2 words');
  expect(screen.getByTitle('Font Size (Click to adjust)')).toHaveTextContent('−🔍 14+');
  expect(screen.queryByTitle('Selection Length')).toBeNull();
});

test('an empty document shows neither size nor counts', () => {
  renderStatus({ counts: { chars: 0, words: 0 }, fileSize: 0 });
  expect(screen.queryByTitle('File Size')).toBeNull();
  expect(screen.queryByTitle('Character and Word Count')).toBeNull();
  expect(screen.getByTitle('Line and Column')).toBeInTheDocument();
});

test('shows a selection length when one is given', () => {
  renderStatus({ selectionLength: 1234 });
  expect(screen.getByTitle('Selection Length')).toHaveTextContent(/^1\D?234 selected$/);
});

test('the minimap switch names its state and flips it', async () => {
  const props = renderStatus({ showMinimap: true });
  const minimap = screen.getByTitle('Hide Minimap');
  expect(minimap).toHaveTextContent('🗺️ Minimap');
  await userEvent.click(minimap);
  expect(props.onToggleMinimap).toHaveBeenCalledTimes(1);
});

test('the font-size buttons zoom out and in', async () => {
  const props = renderStatus();
  await userEvent.click(screen.getByTitle('Decrease font size'));
  expect(props.onZoomOut).toHaveBeenCalledTimes(1);
  await userEvent.click(screen.getByTitle('Increase font size'));
  expect(props.onZoomIn).toHaveBeenCalledTimes(1);
});

test('an unknown language shows as plain text', () => {
  renderStatus({ language: 'constructor' });
  expect(screen.getByTitle('Language')).toHaveTextContent('Plain Text');
});
