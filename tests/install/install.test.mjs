// The editor installed as a desktop program: what `cmake --install` puts under
// a prefix, the Debian package cpack builds, and the installed program started
// from its desktop entry.
//
// ctest passes the build folder ($QORVEX_BUILD_DIR), cmake and cpack
// ($QORVEX_CMAKE, $QORVEX_CPACK) and the project version ($QORVEX_VERSION).

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { makeUserDirs, startDisplay, until, userEnv } from '../e2e/harness.mjs';

const buildDir = process.env.QORVEX_BUILD_DIR;
const cmake = process.env.QORVEX_CMAKE ?? 'cmake';
const cpack = process.env.QORVEX_CPACK ?? 'cpack';
const version = process.env.QORVEX_VERSION;

const iconSizes = [16, 24, 32, 48, 64, 128, 256];
// Every file the program installs, relative to the prefix.
const installedFiles = [
  'bin/qorvex-editor',
  'share/applications/qorvex-editor.desktop',
  'share/metainfo/com.brenlow.qorvex.metainfo.xml',
  ...iconSizes.map((size) => `share/icons/hicolor/${size}x${size}/apps/qorvex-editor.png`),
  'share/icons/hicolor/scalable/apps/qorvex-editor.svg',
].sort();

// The freedesktop menu's main categories; an entry that lists more than one shows up twice.
const mainCategories = new Set([
  'AudioVideo', 'Audio', 'Video', 'Development', 'Education', 'Game', 'Graphics',
  'Network', 'Office', 'Science', 'Settings', 'System', 'Utility',
]);

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', ...options });
  if (result.error) throw result.error;
  return { status: result.status, out: result.stdout, err: result.stderr };
}

function runOk(command, args, options) {
  const result = run(command, args, options);
  assert.equal(result.status, 0, `${command} ${args.join(' ')} failed:\n${result.out}${result.err}`);
  return result.out;
}

function filesUnder(root) {
  return readdirSync(root, { recursive: true, withFileTypes: true })
    .filter((entry) => !entry.isDirectory())
    .map((entry) => relative(root, join(entry.parentPath ?? entry.path, entry.name)))
    .sort();
}

/** The keys of the [Desktop Entry] group. */
function desktopEntry(path) {
  const keys = new Map();
  let group = '';
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    const header = /^\[(.*)\]$/.exec(line);
    if (header) group = header[1];
    const match = /^([A-Za-z0-9-]+(?:\[[^\]]+\])?)=(.*)$/.exec(line);
    if (match && group === 'Desktop Entry') keys.set(match[1], match[2]);
  }
  return keys;
}

/** The shared objects an ELF file asks the loader for. */
function neededLibraries(binary) {
  return [...runOk('readelf', ['-d', binary]).matchAll(/\(NEEDED\)\s+Shared library: \[([^\]]+)\]/g)].map((m) => m[1]);
}

/** Package names of a Depends field, alternatives included, without their versions. */
function dependencyNames(depends) {
  return depends
    .split(',')
    .flatMap((clause) => clause.split('|'))
    .map((name) => name.trim().replace(/\s*\(.*\)$/, '').replace(/:.*$/, ''))
    .filter(Boolean);
}

describe('cmake --install', () => {
  let prefix;
  before(() => {
    prefix = mkdtempSync(join(tmpdir(), 'qorvex-install-'));
    runOk(cmake, ['--install', buildDir, '--prefix', prefix]);
  });
  after(() => rmSync(prefix, { recursive: true, force: true }));

  it('puts the executable, the desktop entry, the metainfo and the theme icons under the prefix, and nothing else', () => {
    assert.deepEqual(filesUnder(prefix), installedFiles);
    const executable = join(prefix, 'bin/qorvex-editor');
    assert.ok(statSync(executable).mode & 0o111, 'the executable may be run');
    assert.deepEqual([...readFileSync(executable).subarray(0, 4)], [0x7f, 0x45, 0x4c, 0x46], 'an ELF file');
  });

  it('installs each theme icon at the size its folder names', () => {
    for (const size of iconSizes) {
      const png = readFileSync(join(prefix, `share/icons/hicolor/${size}x${size}/apps/qorvex-editor.png`));
      assert.equal(png.toString('latin1', 1, 4), 'PNG', `${size}: a PNG image`);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], `${size}x${size}`);
    }
    const svg = readFileSync(join(prefix, 'share/icons/hicolor/scalable/apps/qorvex-editor.svg'), 'utf8');
    assert.match(svg, /<svg[\s>]/);
  });

  it('has a desktop entry that desktop-file-validate passes without a word', () => {
    const result = run('desktop-file-validate', [join(prefix, 'share/applications/qorvex-editor.desktop')]);
    assert.equal(result.status, 0);
    assert.equal(result.out + result.err, '', 'no error, warning or hint');
  });

  it('has a desktop entry that offers to open no file, in one main category, starting the installed program', () => {
    const entry = desktopEntry(join(prefix, 'share/applications/qorvex-editor.desktop'));
    // The program opens no file it is given: a second launch only raises its window.
    assert.equal(entry.has('MimeType'), false, 'no MimeType');
    assert.doesNotMatch(entry.get('Exec'), /%[fFuU]/, 'no file or URL field code in Exec');
    const categories = entry.get('Categories').split(';').filter(Boolean);
    assert.deepEqual(categories.filter((c) => mainCategories.has(c)), ['Utility']);
    assert.equal(entry.get('Exec').split(' ')[0], 'qorvex-editor');
    assert.equal(entry.get('Icon'), 'qorvex-editor');
    assert.equal(entry.get('StartupWMClass'), 'qorvex-editor');
  });

  it('has AppStream metainfo that appstreamcli validates, naming the installed desktop entry and the program', () => {
    const metainfo = join(prefix, 'share/metainfo/com.brenlow.qorvex.metainfo.xml');
    const result = run('appstreamcli', ['validate', '--no-net', metainfo]);
    assert.equal(result.status, 0, result.out + result.err);
    assert.doesNotMatch(result.out + result.err, /^\s*[EWI]: /m, 'no error, warning or info');
    // The whole tree: the entry the metainfo launches must be installed beside it.
    const tree = run('appstreamcli', ['validate-tree', '--no-net', prefix]);
    assert.equal(tree.status, 0, tree.out + tree.err);
    assert.doesNotMatch(tree.out + tree.err, /^\s*[EWI]: /m, 'no error, warning or info');
    const xml = readFileSync(metainfo, 'utf8');
    assert.match(xml, /<launchable type="desktop-id">qorvex-editor\.desktop<\/launchable>/);
    assert.match(xml, /<binary>qorvex-editor<\/binary>/);
  });

  describe('the installed program', () => {
    let display;
    before(async () => {
      display = await startDisplay();
    });
    after(() => display?.stop());

    it("starts from the desktop entry's Exec line and shows its page in a window of the entry's class", async () => {
      const entry = desktopEntry(join(prefix, 'share/applications/qorvex-editor.desktop'));
      const [command, ...args] = entry.get('Exec').split(' ');
      const dirs = makeUserDirs();
      // The launcher finds the program on PATH, here only in the prefix.
      const env = { ...userEnv(display, dirs), PATH: `${join(prefix, 'bin')}:/usr/bin:/bin` };
      const editor = spawn(command, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
      let errors = '';
      editor.stderr.on('data', (chunk) => (errors += chunk));
      let exited = null;
      editor.once('exit', (code, signal) => (exited = { code, signal }));
      try {
        const shownBy = (flag, pattern) =>
          run('xdotool', ['search', flag, pattern], { env }).out.split('\n').filter(Boolean);
        // The page names its one untitled document in the title once it runs.
        const window = await until(
          'the page to title the window',
          () => {
            assert.equal(exited, null, `the editor ended early: ${JSON.stringify(exited)}\n${errors}`);
            return shownBy('--name', '^Untitled - QORVEX Editor$')[0];
          },
          60000,
        );
        assert.ok(shownBy('--class', '^qorvex-editor$').includes(window), "the window's class is StartupWMClass");
        assert.equal(runOk('xdotool', ['getwindowpid', window], { env }).trim(), String(editor.pid));
      } finally {
        if (exited === null) {
          editor.kill('SIGTERM');
          await until('the editor to end', () => exited !== null, 10000).catch(() => editor.kill('SIGKILL'));
        }
        rmSync(dirs.root, { recursive: true, force: true });
      }
    });
  });
});

describe('cpack -G DEB', () => {
  let outDir;
  let deb;
  let field;
  before(() => {
    outDir = mkdtempSync(join(tmpdir(), 'qorvex-deb-'));
    runOk(cpack, ['-G', 'DEB', '--config', join(buildDir, 'CPackConfig.cmake'), '-B', outDir]);
    const debs = readdirSync(outDir).filter((name) => name.endsWith('.deb'));
    assert.equal(debs.length, 1, `one package: ${debs}`);
    deb = join(outDir, debs[0]);
    field = (name) => runOk('dpkg-deb', ['-f', deb, name]).trim();
  });
  after(() => rmSync(outDir, { recursive: true, force: true }));

  it('is the qorvex-editor package of this version for this machine', () => {
    assert.equal(field('Package'), 'qorvex-editor');
    assert.ok(field('Version').startsWith(version), field('Version'));
    assert.equal(field('Architecture'), runOk('dpkg', ['--print-architecture']).trim());
  });

  it('carries the installed files under /usr', () => {
    // Lines of `dpkg-deb -c` end in the member's path, "./usr/..."; folders end in "/".
    const files = runOk('dpkg-deb', ['-c', deb])
      .split('\n')
      .map((line) => / \.\/(.*)$/.exec(line)?.[1])
      .filter((path) => path && !path.endsWith('/'))
      .sort();
    assert.deepEqual(files, installedFiles.map((file) => `usr/${file}`));
  });

  it('depends on GTK 4, WebKitGTK 6.0, the emoji font and the libraries the program links, nothing of the build or tests', () => {
    const depends = dependencyNames(field('Depends'));
    for (const runtime of ['libgtk-4-1', 'libwebkitgtk-6.0-4', 'libbrotli1', 'fonts-noto-color-emoji']) {
      assert.ok(depends.includes(runtime), `depends on ${runtime}: ${depends}`);
    }
    assert.deepEqual(depends.filter((name) => name.endsWith('-dev')), [], 'no development package');

    // Apart from the font, each dependency ships a library the program links,
    // and each library it links comes from a dependency.
    const needed = new Set(neededLibraries(join(buildDir, 'qorvex-editor')));
    const covered = new Set();
    for (const name of depends.filter((name) => name !== 'fonts-noto-color-emoji')) {
      const shipped = runOk('dpkg', ['-L', name])
        .split('\n')
        .map((path) => path.slice(path.lastIndexOf('/') + 1))
        .filter((file) => needed.has(file));
      assert.notDeepEqual(shipped, [], `${name} ships a library the program links`);
      for (const file of shipped) covered.add(file);
    }
    assert.deepEqual([...needed].filter((library) => !covered.has(library)), [], 'every linked library is depended on');
  });
});
