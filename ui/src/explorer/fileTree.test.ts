import { fileEntry as entry } from '../test/fileEntry';
import { buildFileTree, fileIconFor, parentDirectory, withLoadedChildren } from './fileTree';


const names = (nodes: { name: string }[]) => nodes.map((node) => node.name);

describe('buildFileTree', () => {
  test('puts directories first, then sorts each group with localeCompare', () => {
    const tree = buildFileTree(
      [entry('/w/b.txt'), entry('/w/zeta', true), entry('/w/A.txt'), entry('/w/c.txt'), entry('/w/alpha', true)],
      '/w',
    );
    expect(names(tree)).toEqual(['alpha', 'zeta', 'A.txt', 'b.txt', 'c.txt']);
  });

  test('makes directory nodes with empty children and file nodes without', () => {
    const [dir, file] = buildFileTree([entry('/w/f.md'), entry('/w/src', true)], '/w');
    expect(dir).toEqual({
      name: 'src', path: '/w/src', isDirectory: true, size: null, modified: 1700000000, children: [], expanded: false,
    });
    expect(file).toEqual({
      name: 'f.md', path: '/w/f.md', isDirectory: false, size: 10, modified: 1700000000, expanded: false,
    });
  });

  test.each([
    ['a plain dialog path', 'C:\\work'],
    ['the same path with a trailing separator', 'C:\\work\\'],
    ['the verbatim form the host lists in', '\\\\?\\C:\\work'],
    ['forward slashes', 'C:/work'],
  ])('places a verbatim listing at the top level for %s', (_, folder) => {
    const tree = buildFileTree(
      [entry('\\\\?\\C:\\work\\src', true), entry('\\\\?\\C:\\work\\a.txt')],
      folder,
    );
    expect(names(tree)).toEqual(['src', 'a.txt']);
    expect(tree[0].path).toBe('\\\\?\\C:\\work\\src');
  });

  test('nests the entries of a recursive listing under their directory', () => {
    const tree = buildFileTree(
      [entry('/w/src', true), entry('/w/src/main.ts'), entry('/w/readme.md')],
      '/w',
    );
    expect(names(tree)).toEqual(['src', 'readme.md']);
    expect(names(tree[0].children!)).toEqual(['main.ts']);
  });

  test('keeps entries whose folder it does not recognise, at the top level', () => {
    const tree = buildFileTree([entry('//server/share/x.txt'), entry('/other/y.txt')], '/w');
    expect(names(tree)).toEqual(['x.txt', 'y.txt']);
  });

  test('places entries at the top of a root folder', () => {
    expect(names(buildFileTree([entry('C:\\a.txt')], 'C:\\'))).toEqual(['a.txt']);
    expect(names(buildFileTree([entry('/etc', true)], '/'))).toEqual(['etc']);
  });

  test('leaves the listing it was given untouched', () => {
    const listing = [entry('/w/b'), entry('/w/a')];
    buildFileTree(listing, '/w');
    expect(names(listing)).toEqual(['b', 'a']);
  });
});

test.each([
  ['C:\\work\\a.txt', 'C:/work'],
  ['/home/u/a.txt', '/home/u'],
  ['a.txt', ''],
  ['/a.txt', ''],
  ['/w/sub/', '/w/sub'],
  ['C:\\work/sub\\a.txt', 'C:/work/sub'],
])('parentDirectory(%s) is %s', (path, parent) => {
  expect(parentDirectory(path)).toBe(parent);
});

test.each([
  ['src', true, '📁'],
  ['Makefile', false, '📄'],
  ['photo.JPG', false, '🖼️'],
  ['archive.tar.gz', false, '📦'],
  ['App.tsx', false, '⚛️'],
  ['main.cpp', false, '©️'],
  ['Program.cs', false, '#️⃣'],
  ['config.yml', false, '📋'],
  ['notes.', false, '📄'],
  ['js', false, '📜'],
  ['x.constructor', false, '📄'],
  ['x.__proto__', false, '📄'],
  ['constructor', false, '📄'],
  ['x.hasOwnProperty', false, '📄'],
])('fileIconFor(%s, %s) is %s', (name, isDirectory, icon) => {
  expect(fileIconFor(name, isDirectory)).toBe(icon);
});

test('withLoadedChildren opens the named directory wherever it is and copies the walk', () => {
  const tree = buildFileTree([entry('/w/app', true), entry('/w/app/lib', true), entry('/w/a.txt')], '/w');
  const lib = buildFileTree([entry('/w/app/lib/x.ts')], '/w/app/lib');
  const next = withLoadedChildren(tree, '/w/app/lib', lib);

  expect(next[0].children![0]).toMatchObject({ name: 'lib', expanded: true, children: lib });
  expect(next[0]).not.toBe(tree[0]);
  expect(next[1]).toBe(tree[1]);
  expect(tree[0].children![0]).toMatchObject({ expanded: false, children: [] });
});
