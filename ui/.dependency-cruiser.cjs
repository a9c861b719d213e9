// The page's folders stand on each other in one direction, from the bottom up:
//   records, common, framework, host   small shared pieces, which use no feature
//   editor, dialogs, palette, explorer  features that use the bottom only
//   settings                            may use dialogs
//   tabs                                may use editor and settings (and what settings uses)
//   shell, App, main                    the top, composing the features
// src/test holds the tests' fixtures, which start the whole page: only tests import them.

const bottom = ['records', 'common', 'framework', 'host'];
/** Each feature with the features it may use. */
const features = {
  editor: [],
  dialogs: [],
  palette: [],
  explorer: [],
  settings: ['dialogs'],
  tabs: ['editor', 'settings', 'dialogs'],
};

const folders = (names) => `^src/(${names.join('|')})/`;
const anyFeature = folders(Object.keys(features));
const top = '^src/(shell/|App\\.|main\\.)';
const fixtures = '^src/test/';

module.exports = {
  forbidden: [
    {
      name: 'no-folder-cycles',
      comment: 'Two folders that use each other cannot be told apart: one must stand below the other.',
      severity: 'error',
      scope: 'folder',
      from: {},
      to: { circular: true },
    },
    {
      name: 'no-module-cycles',
      comment: 'Within a folder too: a module cycle makes the order its modules load in matter.',
      severity: 'error',
      from: { path: '^src/' },
      to: { circular: true },
    },
    {
      name: 'nothing-below-uses-the-shell',
      comment: 'The shell and App compose the features; nothing they compose reaches back up.',
      severity: 'error',
      from: { path: `${folders(bottom)}|${anyFeature}` },
      to: { path: top },
    },
    {
      name: 'the-bottom-uses-no-feature',
      severity: 'error',
      from: { path: folders(bottom) },
      to: { path: anyFeature },
    },
    {
      name: 'only-tests-use-the-fixtures',
      severity: 'error',
      from: { pathNot: ['\\.test\\.tsx?$', fixtures] },
      to: { path: fixtures },
    },
    ...Object.entries(features).map(([name, uses]) => ({
      name: `${name}-uses-only-lower-features`,
      severity: 'error',
      from: { path: folders([name]) },
      to: { path: anyFeature, pathNot: folders([name, ...uses]) },
    })),
  ],
  options: {
    // The fixtures import the whole page, App included, to start it: followed, every folder whose
    // tests use them would seem to stand on the shell.
    doNotFollow: { path: ['node_modules', fixtures] },
    includeOnly: '^src/',
    // Type-only imports tie folders together as much as any other.
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
  },
};
