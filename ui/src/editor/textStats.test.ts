import { formatCount, formatFileSize, textStats } from './textStats';

describe('textStats', () => {
  test('counts UTF-16 code units and runs of non-white-space', () => {
    expect(textStats('one  two\n')).toEqual({ chars: 9, words: 2 });
    expect(textStats('')).toEqual({ chars: 0, words: 0 });
    expect(textStats(' \t\n\u00a0\u2003 ')).toEqual({ chars: 6, words: 0 });
    expect(textStats('a\u2003b\u3000c')).toMatchObject({ words: 3 });
  });

  test('every code unit splits words exactly where a regular expression\'s white space does', () => {
    for (let code = 0; code <= 0xffff; code++) {
      const unit = String.fromCharCode(code);
      const text = `a${unit}b ${unit}${unit} c`;
      expect(textStats(text).words, `U+${code.toString(16)}`).toBe(text.match(/\S+/g)?.length ?? 0);
    }
  });

  test('a character outside the Basic Multilingual Plane counts twice', () => {
    expect(textStats('😀'.repeat(2000)).chars).toBe(4000);
  });

  test('reports the selection only when something is selected', () => {
    expect(textStats('abc', 0)).not.toHaveProperty('selectedChars');
    expect(textStats('abc', 2).selectedChars).toBe(2);
  });
});

test.each([
  [0, '0 B'],
  [512, '512 B'],
  [1023, '1023 B'],
  [1024, '1.0 KB'],
  [1536, '1.5 KB'],
  [2000, '2.0 KB'],
  [4000, '3.9 KB'],
  [1048575, '1024.0 KB'],
  [1048576, '1.0 MB'],
  [10 * 1048576, '10.0 MB'],
])('formatFileSize(%i) is %s', (bytes, text) => {
  expect(formatFileSize(bytes)).toBe(text);
});

test('formatCount groups digits as the locale does', () => {
  expect(formatCount(12345)).toMatch(/^12\D?345$/);
  expect(formatCount(7)).toBe('7');
});
