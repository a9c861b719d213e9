import { formatYaml, reindentYaml } from './yaml';

const lines = (...rows: string[]) => rows.join('\n');

describe('the line rules of Format YAML', () => {
  test.each([
    ['list items under a key move to the margin', lines('key:', '  - a', '  - b'), lines('key:', '- a', '- b')],
    ['a key indented by three spaces is indented by two', lines('a:', '   b: 1'), lines('a:', '  b: 1')],
    ['a key without a space after its colon gets one', 'a:b', 'a: b'],
    ['spaces after a colon become one, trailing white space goes', 'a:    1   ', 'a: 1'],
    ['carriage returns are dropped', 'a: 1\r\nb:\r\n  c: 2\r\n', lines('a: 1', 'b:', '  c: 2', '')],
    ['comments and other lines follow the key above', lines('a:', '    b:', '  # note', '     text'), lines('a:', '    b:', '    # note', '    text')],
    ['empty lines stay empty', lines('a: 1', '   ', 'b: 2'), lines('a: 1', '', 'b: 2')],
  ])('%s', (_name, input, output) => {
    expect(reindentYaml(input)).toBe(output);
  });

  test('takes an indentation width', () => {
    expect(reindentYaml(lines('a:', '     b: 1', '  - x'), 4)).toBe(lines('a:', '    b: 1', '    - x'));
  });

  test.each([
    ['a literal body', lines('script: |', '  echo a: b', '    - not an item', '', '  # not a comment', 'next: 1'), lines('script: |', '  echo a: b', '    - not an item', '', '  # not a comment', 'next: 1')],
    ['a folded body with chomping', lines('a:', '  text: >-', '     one: 1', '     two', '  b: 2'), lines('a:', '  text: >-', '     one: 1', '     two', '  b: 2')],
    ['a body under a key that moves', lines('x:', '   doc: |', '      keep  ', '        this'), lines('x:', '  doc: |', '      keep  ', '        this')],
    ['a body after a tag and before a comment', lines('k: !!str | # note', '  a:b'), lines('k: !!str | # note', '  a:b')],
    ['a body whose lines end in carriage returns', 'k: |\r\n  a:b\r\n', lines('k: |', '  a:b', '')],
  ])('copies %s unchanged', (_name, input, output) => {
    expect(reindentYaml(input)).toBe(output);
  });

  test('moves a body with an explicit indentation indicator along with its key', () => {
    expect(reindentYaml(lines('x:', '   k: |2', '       deep', '     base'))).toBe(lines('x:', '  k: |2', '      deep', '    base'));
  });

  test.each([
    ['document markers stay at the margin', lines('a:', '  b: 1', '---', 'c: 2', '...'), lines('a:', '  b: 1', '---', 'c: 2', '...')],
    ['a marker ends the nesting of the document before it', lines('a:', '  b:', '---', '- x'), lines('a:', '  b:', '---', '- x')],
    ['a marker carrying content', lines('a:', '  b: 1', '  --- !tag'), lines('a:', '  b: 1', '--- !tag')],
  ])('%s', (_name, input, output) => {
    expect(reindentYaml(input)).toBe(output);
  });

  test.each([
    ['a colon in a double-quoted key', '"a:b" :  c', '"a:b": c'],
    ['a colon in a single-quoted key with an escaped quote', "'it''s: x':1", "'it''s: x': 1"],
    ['an escaped quote in a double-quoted key', '"a\\":b": 1', '"a\\":b": 1'],
    ['a quoted scalar with no colon outside it', lines('a:', '  b:', '      "c:  d"'), lines('a:', '  b:', '  "c:  d"')],
    ['an unterminated quote', lines('a:', '  b:', '      "c:  d'), lines('a:', '  b:', '  "c:  d')],
  ])('splits a key only at a colon outside quotes: %s', (_name, input, output) => {
    expect(reindentYaml(input)).toBe(output);
  });

  test.each([
    [
      'a mapping in a list item',
      lines('items:', '    - name: a', '      value: 1', '    - name: b', '      value: 2'),
      lines('items:', '- name: a', '  value: 1', '- name: b', '  value: 2'),
    ],
    [
      'nested lists and block scalars in an item',
      lines('a:', '  - b:', '      - x', '    c: |', '      text', '', '    d: 1', 'e: 2'),
      lines('a:', '- b:', '    - x', '  c: |', '    text', '', '  d: 1', 'e: 2'),
    ],
    ['an item moving right takes its lines along', lines('a:', '  b:', '- x: 1', '  y: 2'), lines('a:', '  b:', '  - x: 1', '    y: 2')],
    [
      'trailing white space goes, but not from a body inside the item',
      lines('k:', '    - a: 1  ', '      s: |', '        keep  ', '        ', '        end', '      t: 2 \r'),
      lines('k:', '- a: 1', '  s: |', '    keep  ', '    ', '    end', '  t: 2'),
    ],
    ['an item that is itself a block scalar', lines('k:', '  - |', '    x: 1  ', '  - y'), lines('k:', '- |', '  x: 1  ', '- y')],
    ['a line starting with "-" but no item keeps to its own line', lines('a:', '  b:', '-x', '  c: 1'), lines('a:', '  b:', '  -x', '  c: 1')],
  ])('moves continuation lines with their list item: %s', (_name, input, output) => {
    expect(reindentYaml(input)).toBe(output);
  });

});

describe('formatYaml', () => {
  test.each([
    ['list items under a key', lines('key:', '  - a', '  - b'), lines('key:', '- a', '- b')],
    ['a key indented by three spaces', lines('a:', '   b: 1'), lines('a:', '  b: 1')],
    ['spaces after a colon and at the line end', 'a:    1   ', 'a: 1'],
    ['carriage-return line feeds', 'a: 1\r\nb:\r\n  c: 2\r\n', lines('a: 1', 'b:', '  c: 2', '')],
    ['a comment taking the level of the key above', lines('a:', '    b: 1', '  # note', 'c: 2'), lines('a:', '    b: 1', '    # note', 'c: 2')],
    ['a literal body', lines('script: |', '  echo a: b', '', 'next: 1'), lines('script: |', '  echo a: b', '', 'next: 1')],
    ['mappings in list items', lines('items:', '    - name: a', '      value: 1'), lines('items:', '- name: a', '  value: 1')],
    ['two documents', lines('a:', '   b: 1', '---', 'c:   2'), lines('a:', '  b: 1', '---', 'c: 2')],
    ['an empty text', '', ''],
  ])('re-indents %s by the line rules', (_name, input, output) => {
    expect(formatYaml(input)).toBe(output);
  });

  test.each([
    ['a key indented by one space would leave its parent', lines('a:', ' b:', '  c: 1')],
    ['a plain scalar continued on the next line would become a key', lines('d: Visit', '  http://example.com now')],
    ['a string in a flow sequence would become a map', lines('a:', '  [b:c]')],
    ['a key written without a space after its colon is a string', lines('a:', '   b:1')],
  ])('refuses when %s', (_name, input) => {
    expect(() => formatYaml(input)).toThrow(new Error('Failed to format YAML: re-indenting would change what the document means'));
  });

  test.each([
    ['a repeated key', lines('a: 1', 'a: 2'), 'Map keys must be unique at line 2, column 1'],
    ['an unclosed quote', 'a: "b', 'Missing closing "quote at line 1, column 6'],
    ['a tab for indentation', 'a:\n\tb: 1', 'Tabs are not allowed as indentation at line 2, column 1'],
  ])('refuses a text that does not parse: %s', (_name, input, reason) => {
    expect(() => formatYaml(input)).toThrow(new Error(`Failed to format YAML: ${reason}`));
  });

  test('compares aliases by what they stand for', () => {
    expect(formatYaml(lines('base: &b', '   x: 1', 'copy: *b', 'self: &s [*s]'))).toBe(lines('base: &b', '  x: 1', 'copy: *b', 'self: &s [*s]'));
  });

  test('reports a failure of the line rules with its reason', () => {
    const repeat = vi.spyOn(String.prototype, 'repeat').mockImplementation(() => {
      throw new RangeError('Invalid string length');
    });
    try {
      expect(() => formatYaml('a:\n  b: 1')).toThrow(new Error('Failed to format YAML: Invalid string length'));
    } finally {
      repeat.mockRestore();
    }
  });
});
