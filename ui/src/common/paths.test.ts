import { fileName, siblingPath } from './paths';

test.each([
  ['C:\\docs\\a.txt', 'a.txt'],
  ['/home/x/a.txt', 'a.txt'],
  ['C:/mixed\\dir/b.md', 'b.md'],
  ['plain.txt', 'plain.txt'],
  ['/home/x/', ''],
])('the file name of %j is %j', (path, name) => {
  expect(fileName(path)).toBe(name);
});

test.each([
  ['C:\\dir\\a.txt', 'b.md', 'C:\\dir\\b.md'],
  ['/home/x/a.txt', 'b.md', '/home/x/b.md'],
  ['C:/mixed\\dir/a.txt', 'b.md', 'C:\\mixed\\dir\\b.md'],
  ['/a.txt', 'b', '/b'],
  ['a.txt', 'b.txt', 'b.txt'],
])('renaming %j to %j gives %j', (path, name, renamed) => {
  expect(siblingPath(path, name)).toBe(renamed);
});
