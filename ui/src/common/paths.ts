// Paths are plain strings compared exactly; both separators count when splitting.

const SEPARATORS = /[/\\]/;

/** The last piece after splitting at every "/" and "\" (empty when the path ends in one). */
export function fileName(path: string): string {
  const pieces = path.split(SEPARATORS);
  return pieces[pieces.length - 1];
}

/** The path of a file named `name` in the same folder as `path`, written with the path's own separator. */
export function siblingPath(path: string, name: string): string {
  const folder = path.split(SEPARATORS).slice(0, -1);
  return [...folder, name].join(path.includes('\\') ? '\\' : '/');
}
