import { expect, test } from 'vitest';
import { lineCount } from './lineCount';

test.each([
  ['', 1],
  ['one line', 1],
  ['two\nlines\n', 3],
  ['carriage\r\nreturns\r\n', 3],
  ['lone\rreturn', 1],
])('%j has %i lines', (text, lines) => {
  expect(lineCount(text)).toBe(lines);
});
