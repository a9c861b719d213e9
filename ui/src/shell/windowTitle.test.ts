import { expect, test } from 'vitest';
import { windowTitle } from './windowTitle';

test.each([
  [null, 'QORVEX Editor'],
  [{ path: null, isDirty: false }, 'Untitled - QORVEX Editor'],
  [{ path: null, isDirty: true }, '● Untitled - QORVEX Editor'],
  [{ path: 'C:\\docs\\report.txt', isDirty: false }, 'report.txt - QORVEX Editor'],
  [{ path: '/home/me/mixed\\name.md', isDirty: true }, '● name.md - QORVEX Editor'],
])('the title of %o is %s', (tab, title) => {
  expect(windowTitle(tab)).toBe(title);
});
