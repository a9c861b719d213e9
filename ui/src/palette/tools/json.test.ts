import { parserMessage } from '../../test/json';
import { formatJson, formatJsonSorted, minifyJson, sortKeysDeep, validateJson } from './json';
import { scanJson } from './jsonScan';

describe('formatJson', () => {
  test.each([
    ['compact object', '{"a":1,"b":[true,null]}', '{\n  "a": 1,\n  "b": [\n    true,\n    null\n  ]\n}'],
    ['array-index keys first', '{"b":1,"1":2}', '{\n  "1": 2,\n  "b": 1\n}'],
    ['numbers in shortest form', '[1.0, 1e2, 1.50, 1E3, 1e21, -0]', '[\n  1,\n  100,\n  1.5,\n  1000,\n  1e+21,\n  0\n]'],
    ['escapes only what it must', '["\\u00e9\\t\\u0001\\/"]', '[\n  "é\\t\\u0001/"\n]'],
    ['empty containers', '{"a":{},"b":[]}', '{\n  "a": {},\n  "b": []\n}'],
    ['2^53 itself is exact', '[9007199254740992, -9007199254740992]', '[\n  9007199254740992,\n  -9007199254740992\n]'],
    ['a large number written with an exponent', '[1e300]', '[\n  1e+300\n]'],
    ['the same key in different objects', '[{"a":1},{"a":2}]', '[\n  {\n    "a": 1\n  },\n  {\n    "a": 2\n  }\n]'],
  ])('%s', (_name, input, output) => {
    expect(formatJson(input)).toBe(output);
  });

  test('takes an indentation width', () => {
    expect(formatJson('{"a":[1]}', 4)).toBe('{\n    "a": [\n        1\n    ]\n}');
  });

  test.each(['', '{"a":1,}', '{"a" 1}', "{'a':1}"])('refuses the syntax error in %j with the parser message', (input) => {
    expect(() => formatJson(input)).toThrow(new Error(`Invalid JSON: ${parserMessage(input)}`));
  });

  test.each([
    ['a repeated key', '{"a": 1,\n  "a": 2}', 'Duplicate key "a" at line 2, column 3'],
    ['a repeated key written with an escape', '{"a":1,"\\u0061":2}', 'Duplicate key "a" at line 1, column 8'],
    ['a repeated key in a nested object', '[{"x":{"k":1,"k":1}}]', 'Duplicate key "k" at line 1, column 14'],
    ['an integer beyond 2^53', '{"id": 12345678901234567890}', 'Number 12345678901234567890 at line 1, column 8 is beyond 2^53 and cannot be kept exactly'],
    ['2^53 + 1', '[9007199254740993]', 'Number 9007199254740993 at line 1, column 2 is beyond 2^53 and cannot be kept exactly'],
    ['a negative integer beyond 2^53', '[-90071992547409930]', 'Number -90071992547409930 at line 1, column 2 is beyond 2^53 and cannot be kept exactly'],
    ['a fraction beyond 2^53', '[9007199254740993.5]', 'Number 9007199254740993.5 at line 1, column 2 is beyond 2^53 and cannot be kept exactly'],
    ['a number overflowing to Infinity', '[1e400]', 'Number 1e400 at line 1, column 2 is out of range'],
    ['a negative overflow', '[-1.5E+999]', 'Number -1.5E+999 at line 1, column 2 is out of range'],
  ])('refuses %s rather than changing it', (_name, input, message) => {
    expect(() => formatJson(input)).toThrow(new Error(message));
    expect(() => minifyJson(input)).toThrow(new Error(message));
    expect(() => formatJsonSorted(input)).toThrow(new Error(message));
  });
});

describe('minifyJson', () => {
  test('removes all white space between tokens and keeps it inside strings', () => {
    expect(minifyJson('{\n  "a b": [ 1 ,\t2 ],\r\n  "c": { }\n}')).toBe('{"a b":[1,2],"c":{}}');
  });

  test('fails like formatJson', () => {
    expect(() => minifyJson('[1,')).toThrow(new Error(`Invalid JSON: ${parserMessage('[1,')}`));
  });
});

describe('formatJsonSorted and sortKeysDeep', () => {
  test('sorts keys in code-unit order, array indices first when written', () => {
    expect(formatJsonSorted('{"b":1,"a":2,"B":3,"10":4,"2":5}')).toBe(
      '{\n  "2": 5,\n  "10": 4,\n  "B": 3,\n  "a": 2,\n  "b": 1\n}',
    );
  });

  test('sorts objects nested in arrays and keeps the arrays in order', () => {
    expect(minifyJson(formatJsonSorted('[{"z":1,"y":[{"d":0,"c":0}]},3,"s"]'))).toBe('[{"y":[{"c":0,"d":0}],"z":1},3,"s"]');
  });

  test('keeps a "__proto__" member as a member', () => {
    expect(formatJsonSorted('{"b":1,"__proto__":{"x":1}}', 0)).toBe('{"__proto__":{"x":1},"b":1}');
  });

  test('returns scalars and null unchanged', () => {
    for (const value of [null, 1, 'a', true]) expect(sortKeysDeep(value)).toBe(value);
  });
});

describe('validateJson', () => {
  test('accepts valid JSON', () => {
    expect(validateJson('{"a": [1, 2]}')).toEqual({ valid: true });
  });

  test('locates a missing comma at the second member', () => {
    const text = '{\n  "a": 1\n  "b": 2\n}';
    expect(validateJson(text)).toEqual({ valid: false, error: parserMessage(text), line: 3, column: 3 });
  });

  test('names the error without a location when none can be found', () => {
    const error = new Error('engine failure');
    const parse = vi.spyOn(JSON, 'parse').mockImplementation(() => {
      throw error;
    });
    try {
      expect(validateJson('{}')).toEqual({ valid: false, error: 'engine failure' });
    } finally {
      parse.mockRestore();
    }
  });

  test('finds the offset itself when the engine message names none', () => {
    const parse = vi.spyOn(JSON, 'parse').mockImplementationOnce(() => {
      throw new SyntaxError('JSON Parse error: Expected \'}\'');
    });
    try {
      expect(validateJson('{"a": 1,\n  "b" 2}')).toEqual({
        valid: false,
        error: "JSON Parse error: Expected '}'",
        line: 2,
        column: 7,
      });
    } finally {
      parse.mockRestore();
    }
  });
});

describe('scanJson', () => {
  test.each([
    ['', 0],
    ['   ', 3],
    ['{"a":1,}', 7],
    ['[1 2]', 3],
    ['{"a" 1}', 5],
    ['[01]', 2],
    ['[1.]', 3],
    ['[-]', 2],
    ['[1e+]', 4],
    ['["a\tb"]', 3],
    ['["\\x"]', 3],
    ['["\\u12g4"]', 6],
    ['["open', 6],
    ['[tru]', 4],
    ['{} {}', 3],
    ['\uFEFF{}', 0],
    ['{"a":[1,{"b":}]}', 13],
  ])('places the syntax error in %j at offset %i, as the engine rejects it', (text, offset) => {
    expect(() => JSON.parse(text)).toThrow(SyntaxError);
    expect(scanJson(text)).toEqual({ syntaxErrorAt: offset });
  });

  test.each(['0', '-0.5e-3', '"x\\"y\\u00e9"', ' [ ] ', '{"a":{"a":{"a":[]}}}', 'true', 'null'])(
    'accepts %j',
    (text) => {
      expect(scanJson(text)).toEqual({});
    },
  );

  test('reads nesting far deeper than the call stack allows', () => {
    const depth = 200_000;
    expect(scanJson('['.repeat(depth) + ']'.repeat(depth))).toEqual({});
  });
});
