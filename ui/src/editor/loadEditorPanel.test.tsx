import { render, screen } from '@testing-library/react';
import { Component, type ReactNode } from 'react';
import { afterEach, expect, test, vi } from 'vitest';

afterEach(() => {
  vi.doUnmock('./EditorPanel');
  vi.resetModules();
});

class Boundary extends Component<{ children: ReactNode }, { error?: unknown }> {
  state: { error?: unknown } = {};
  static getDerivedStateFromError(error: unknown) {
    return { error };
  }
  render() {
    return this.state.error ? <p>failed: {String(this.state.error)}</p> : this.props.children;
  }
}

async function showPanel() {
  const { useEditorPanel } = await import('./loadEditorPanel');
  function Page() {
    const Panel = useEditorPanel();
    const Shown = Panel as unknown as (() => ReactNode) | undefined;
    return Shown ? <Shown /> : <p>waiting</p>;
  }
  render(
    <Boundary>
      <Page />
    </Boundary>,
  );
}

test('the panel shows once its chunk is in, and a second user gets it at once', async () => {
  vi.doMock('./EditorPanel', () => ({ EditorPanel: () => <p>the editor</p> }));
  await showPanel();
  expect(screen.getByText('waiting')).toBeTruthy();
  expect(await screen.findByText('the editor')).toBeTruthy();

  await showPanel();
  expect(screen.getAllByText('the editor')).toHaveLength(2);
  expect(screen.queryByText('waiting')).toBeNull();
});

test('a chunk that cannot load fails the render, where the page shows its error', async () => {
  vi.doMock('./EditorPanel', () => {
    throw new Error('chunk missing');
  });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  await showPanel();
  expect(await screen.findByText(/^failed: Error/)).toBeTruthy();
});
