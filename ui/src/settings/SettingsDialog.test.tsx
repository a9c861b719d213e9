import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DEFAULT_SETTINGS, type EditorSettings } from '../records/settings';
import { SettingsDialog, type SettingsDialogProps } from './SettingsDialog';

const stored: EditorSettings = {
  ...DEFAULT_SETTINGS,
  theme: 'light',
  fontFamily: 'Menlo',
  fontSize: 16,
  autosave: 'afterDelay',
  autosaveDelay: 1500,
  editorTheme: 'hc-black',
  showMinimap: true,
  enableColumnSelection: false,
};

const storedValues = {
  theme: 'light',
  fontFamily: 'Menlo',
  fontSize: 16,
  wordWrap: false,
  autosave: 'afterDelay',
  autosaveDelay: 1500,
  editorTheme: 'hc-black',
  showMinimap: true,
  enableColumnSelection: false,
};

function renderDialog(overrides: Partial<SettingsDialogProps> = {}) {
  const props: SettingsDialogProps = { isOpen: true, onClose: vi.fn(), onSave: vi.fn(), settings: stored, ...overrides };
  const view = render(<SettingsDialog {...props} />);
  const rerender = (changes: Partial<SettingsDialogProps>) => view.rerender(<SettingsDialog {...props} {...changes} />);
  return { props, rerender };
}

const save = () => userEvent.click(screen.getByRole('button', { name: 'Save' }));
const filesTab = () => userEvent.click(screen.getByRole('button', { name: '📁 Files' }));

test('Save sends all nine working values, changed or not, then closes', async () => {
  const { props } = renderDialog();
  await userEvent.selectOptions(screen.getByLabelText('Font Family'), 'Fira Code');
  await userEvent.click(screen.getByLabelText('Enable Word Wrap'));
  await save();
  expect(props.onSave).toHaveBeenCalledExactlyOnceWith({ ...storedValues, fontFamily: 'Fira Code', wordWrap: true });
  expect(props.onClose).toHaveBeenCalledTimes(1);
});

test('the editor tab shows the stored values', () => {
  renderDialog();
  expect(screen.getByLabelText('Theme')).toHaveValue('light');
  expect(screen.getByLabelText('Editor Theme')).toHaveValue('hc-black');
  expect(screen.getByLabelText('Font Family')).toHaveValue('Menlo');
  expect(screen.getByLabelText('Font Size')).toHaveValue(16);
  expect(screen.getByLabelText('Show Minimap')).toBeChecked();
  expect(screen.getByLabelText('Enable Column Selection (Alt+Shift+Drag)')).not.toBeChecked();
  expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
    'Light', 'Dark',
    'Light', 'Dark', 'High Contrast Dark', 'High Contrast Light',
    'Monaco', 'Consolas', 'Courier New', 'Menlo', 'Source Code Pro', 'Fira Code', 'JetBrains Mono', 'Ubuntu Mono', 'monospace',
  ]);
});

test.each([
  ['40', 40],
  ['2.7', 2],
  ['', 14],
  ['0', 14],
  ['-5', 14],
])('a font size typed as %j is saved as %i', async (typed, saved) => {
  const { props } = renderDialog();
  await userEvent.clear(screen.getByLabelText('Font Size'));
  if (typed) await userEvent.type(screen.getByLabelText('Font Size'), typed);
  await save();
  expect(props.onSave).toHaveBeenCalledWith(expect.objectContaining({ fontSize: saved }));
});

test.each([
  ['3000', 3000],
  ['', 2000],
  ['0', 2000],
  ['-500', 2000],
])('an autosave delay typed as %j is saved as %i', async (typed, saved) => {
  const { props } = renderDialog();
  await filesTab();
  await userEvent.clear(screen.getByLabelText('Autosave Delay (milliseconds)'));
  if (typed) await userEvent.type(screen.getByLabelText('Autosave Delay (milliseconds)'), typed);
  await save();
  expect(props.onSave).toHaveBeenCalledWith(expect.objectContaining({ autosaveDelay: saved }));
});

test('a stored font size or delay of zero or less shows and saves the default', async () => {
  const { props } = renderDialog({ settings: { ...stored, fontSize: 0, autosaveDelay: -1 } });
  expect(screen.getByLabelText('Font Size')).toHaveValue(14);
  await save();
  expect(props.onSave).toHaveBeenCalledWith(expect.objectContaining({ fontSize: 14, autosaveDelay: 2000 }));
});

test('the delay input goes as soon as autosave is changed away from After Delay', async () => {
  renderDialog();
  await filesTab();
  expect(screen.getByLabelText('Autosave Delay (milliseconds)')).toBeInTheDocument();
  await userEvent.selectOptions(screen.getByLabelText('Autosave'), 'onFocusChange');
  expect(screen.queryByLabelText('Autosave Delay (milliseconds)')).toBeNull();
  expect(screen.getByText('Default Encoding:').parentElement).toHaveTextContent('Default Encoding: UTF-8');
});

test.each([
  ['Cancel', () => userEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
  ['the close button', () => userEvent.click(screen.getByRole('button', { name: '×' }))],
  ['Escape', () => userEvent.keyboard('{Escape}')],
  ['a click on the overlay', () => userEvent.click(document.querySelector('.modal-overlay')!)],
])('%s closes without saving; reopening still shows the edit', async (_name, close) => {
  const { props, rerender } = renderDialog();
  await userEvent.selectOptions(screen.getByLabelText('Font Family'), 'Fira Code');
  await close();
  expect(props.onClose).toHaveBeenCalledTimes(1);
  expect(props.onSave).not.toHaveBeenCalled();
  rerender({ isOpen: false });
  rerender({ isOpen: true });
  expect(screen.getByLabelText('Font Family')).toHaveValue('Fira Code');
});

test('a changed settings record replaces every unsaved edit, even while open', async () => {
  const { rerender } = renderDialog();
  await userEvent.selectOptions(screen.getByLabelText('Font Family'), 'Fira Code');
  await userEvent.click(screen.getByLabelText('Show Minimap'));
  rerender({ settings: { ...stored, fontSize: 17 } });
  expect(screen.getByLabelText('Font Family')).toHaveValue('Menlo');
  expect(screen.getByLabelText('Show Minimap')).toBeChecked();
  expect(screen.getByLabelText('Font Size')).toHaveValue(17);
});

test('reopening shows the tab that was current when it closed', async () => {
  const { rerender } = renderDialog();
  await userEvent.click(screen.getByRole('button', { name: '🔧 Advanced' }));
  rerender({ isOpen: false });
  rerender({ isOpen: true });
  expect(screen.getByRole('button', { name: '🔧 Advanced' })).toHaveClass('settings-tab', 'active');
  expect(screen.getByRole('heading', { name: 'Performance' })).toBeInTheDocument();
  expect(screen.getByText('Customize keyboard shortcuts in View → Keyboard Shortcuts')).toBeInTheDocument();
});

test('an absent column selection value shows an empty box', () => {
  const { enableColumnSelection: _, ...withoutKey } = stored;
  renderDialog({ settings: withoutKey as EditorSettings });
  expect(screen.getByLabelText('Enable Column Selection (Alt+Shift+Drag)')).not.toBeChecked();
});
