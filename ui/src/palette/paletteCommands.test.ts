import { toastManager } from '../common/toastManager';
import { parserMessage } from '../test/json';
import { paletteCommands } from './paletteCommands';

function runTool(id: string, content: string) {
  const updateTabContent = vi.fn();
  const success = vi.spyOn(toastManager, 'showSuccess').mockImplementation(() => {});
  const error = vi.spyOn(toastManager, 'showError').mockImplementation(() => {});
  const commands = paletteCommands({ text: content, replaceText: (text) => updateTabContent('t1', text) });
  commands.find((command) => command.id === id)!.action();
  /** The first error notification's text, once there is one. */
  const errorText = () =>
    error.mock.calls.length
      ? error.mock.calls[0][1] === undefined
        ? error.mock.calls[0][0]
        : `${error.mock.calls[0][0]}: ${(error.mock.calls[0][1] as Error).message}`
      : undefined;
  return { updateTabContent, success, error, errorText };
}

afterEach(() => vi.restoreAllMocks());

test('the seven entries, in palette order', () => {
  const commands = paletteCommands(null);
  expect(commands.map(({ id, label, description, category }) => [id, label, description, category])).toEqual([
    ['json-format', 'Format JSON', 'Pretty print JSON with indentation', 'JSON'],
    ['json-minify', 'Minify JSON', 'Remove all whitespace from JSON', 'JSON'],
    ['json-validate', 'Validate JSON', 'Check if JSON is valid', 'JSON'],
    ['json-sort-keys', 'Sort JSON Keys', 'Sort object keys alphabetically', 'JSON'],
    ['xml-format', 'Format XML', 'Format XML with proper indentation', 'XML'],
    ['xml-validate', 'Validate XML', 'Check if XML is valid', 'XML'],
    ['yaml-format', 'Format YAML', 'Format YAML with proper indentation', 'YAML'],
  ]);
});

test.each([
  ['json-format', '{"a":1,"b":2}', '{\n  "a": 1,\n  "b": 2\n}', 'JSON formatted successfully'],
  ['json-minify', '{ "a" : [ 1 ] }', '{"a":[1]}', undefined],
  ['json-sort-keys', '{"b":1,"a":2}', '{\n  "a": 2,\n  "b": 1\n}', undefined],
  ['xml-format', '<a><b/></a>', '<a>\n  <b/>\n</a>', undefined],
  ['yaml-format', 'a:\r\n   b:   1\r\n', 'a:\n  b: 1\n', undefined],
])('%s replaces the active tab text', async (id, content, replaced, successMessage) => {
  const { updateTabContent, success, error } = runTool(id, content);
  await vi.waitFor(() => expect(updateTabContent).toHaveBeenCalled());
  expect(updateTabContent).toHaveBeenCalledExactlyOnceWith('t1', replaced);
  if (successMessage) expect(success).toHaveBeenCalledExactlyOnceWith(successMessage);
  else expect(success).not.toHaveBeenCalled();
  expect(error).not.toHaveBeenCalled();
});

test.each([
  ['json-format', '', `Failed to format JSON: Invalid JSON: ${parserMessage('')}`],
  ['json-minify', '[1,', `Failed to minify JSON: Invalid JSON: ${parserMessage('[1,')}`],
  ['json-sort-keys', '{"a":1,"a":2}', 'Failed to sort JSON keys: Duplicate key "a" at line 1, column 8'],
  ['json-format', '[1e999]', 'Failed to format JSON: Number 1e999 at line 1, column 2 is out of range'],
  ['yaml-format', 'a:\n b:\n  c: 1', 'Failed to format YAML: Failed to format YAML: re-indenting would change what the document means'],
  ['yaml-format', 'a: 1\na: 2', 'Failed to format YAML: Failed to format YAML: Map keys must be unique at line 2, column 1'],
])('%s on %j shows its failure and leaves the text', async (id, content, message) => {
  const { updateTabContent, errorText, success } = runTool(id, content);
  await vi.waitFor(() => expect(errorText()).toBeDefined());
  expect(errorText()).toBe(message);
  expect(updateTabContent).not.toHaveBeenCalled();
  expect(success).not.toHaveBeenCalled();
});

test('an error notification of a tool lasts five seconds', () => {
  vi.spyOn(toastManager, 'addToast').mockImplementation(() => {});
  const commands = paletteCommands({ text: '{', replaceText: vi.fn() });
  commands[0].action();
  expect(toastManager.addToast).toHaveBeenCalledWith('error', expect.stringMatching(/^Failed to format JSON: Invalid JSON: /), 5000);
});

test.each([
  ['json-validate', '{"a": 1}', 'Valid JSON'],
  ['xml-validate', '<a/>', 'Valid XML'],
])('%s reports a valid document without changing it', (id, content, message) => {
  const { updateTabContent, success } = runTool(id, content);
  expect(success).toHaveBeenCalledExactlyOnceWith(message);
  expect(updateTabContent).not.toHaveBeenCalled();
});

test('Validate JSON names the line and column of the error', () => {
  const content = '{\n  "a": 1\n  "b": 2\n}';
  const { errorText, updateTabContent } = runTool('json-validate', content);
  expect(errorText()).toBe(`Invalid JSON at line 3, column 3: ${parserMessage(content)}`);
  expect(updateTabContent).not.toHaveBeenCalled();
});

test('Validate XML names the parser text', () => {
  const { errorText } = runTool('xml-validate', '<a><b></a>');
  expect(errorText()).toMatch(/^Invalid XML: \S/);
});

test('with no active tab every entry does nothing and shows nothing', () => {
  const addToast = vi.spyOn(toastManager, 'addToast');
  for (const command of paletteCommands(null)) command.action();
  expect(addToast).not.toHaveBeenCalled();
});
