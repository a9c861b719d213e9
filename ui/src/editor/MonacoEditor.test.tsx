import { render } from '@testing-library/react';
import { expect, test, vi } from 'vitest';

const made = vi.hoisted(() => ({
  calls: [] as unknown[][],
  editor: { updateOptions: vi.fn(), dispose: vi.fn() },
  setTheme: vi.fn(),
}));
vi.mock('./monacoApi', () => ({
  monaco: {
    editor: {
      create: (...args: unknown[]) => (made.calls.push(args), made.editor),
      setTheme: made.setTheme,
    },
  },
}));

const { MonacoEditor } = await import('./MonacoEditor');

test('the editor is made once in its box, and follows later options and themes until it is removed', () => {
  const order: string[] = [];
  const onMount = vi.fn(() => order.push('mounted'));
  const beforeMount = vi.fn(() => order.push('before'));
  const { container, rerender, unmount } = render(
    <MonacoEditor theme="vs-dark" options={{ fontSize: 14 }} beforeMount={beforeMount} onMount={onMount} />,
  );

  expect(made.calls).toEqual([[container.firstChild, { fontSize: 14, theme: 'vs-dark', model: null }]]);
  expect(order).toEqual(['before', 'mounted']);
  expect(onMount).toHaveBeenCalledWith(made.editor, expect.anything());

  rerender(<MonacoEditor theme="vs" options={{ fontSize: 20 }} onMount={onMount} />);
  expect(made.editor.updateOptions).toHaveBeenLastCalledWith({ fontSize: 20 });
  expect(made.setTheme).toHaveBeenLastCalledWith('vs');
  expect(made.calls).toHaveLength(1);
  expect(onMount).toHaveBeenCalledTimes(1);

  unmount();
  expect(made.editor.dispose).toHaveBeenCalledTimes(1);
});
