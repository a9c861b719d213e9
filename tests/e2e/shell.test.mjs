// The page as a user meets it in the real editor: the first start, a restored session, saving,
// a file changed by another program, zoom that survives a restart, split view and dropped files.

import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, readFileSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { launchEditor, makeUserDirs, readSettings, sleep, startDisplay, storedSession, until, writeSettings } from './harness.mjs';

const run = promisify(execFile);

describe('the page in the editor', () => {
  let display;
  const started = [];

  before(async () => {
    display = await startDisplay();
  });

  // One editor window at a time, so that the keys and the window title are this test's.
  afterEach(async () => {
    for (const editor of started.splice(0)) {
      await editor.dispose();
      editor.removeDirs();
    }
  });

  after(() => display?.stop());

  const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: display.display } });

  async function editorWindow() {
    const { stdout } = await xdotool('search', '--onlyvisible', '--class', 'qorvex-editor');
    return stdout.split('\n').filter(Boolean)[0];
  }

  async function windowTitle() {
    return (await xdotool('getwindowname', await editorWindow())).stdout.trim();
  }

  /** Keys as a user presses them, into the focused window. */
  async function keys(...names) {
    await xdotool('windowfocus', '--sync', await editorWindow());
    await xdotool('key', '--delay', '50', ...names);
  }

  async function type(text) {
    await xdotool('windowfocus', '--sync', await editorWindow());
    await xdotool('type', '--delay', '40', text);
  }

  /** Starts the editor and waits until the page shows its frame with an editor or the welcome screen. */
  async function start(dirs = makeUserDirs()) {
    const editor = await launchEditor(display, dirs);
    started.push(editor);
    const page = (script) => editor.driver.executeScript(script);
    await until('the page frame', async () => (await page(`return !!document.querySelector('.app .tab-bar')`)) || undefined, 20000);
    return { editor, dirs, page };
  }

  /** The editor has the keyboard focus, so typed keys reach its text. */
  const editorFocused = (page) =>
    until('the editor to take the focus', async () => (await page(`return !!document.activeElement?.closest('.monaco-editor')`)) || undefined, 10000);

  const tabNames = (page) => page(`return [...document.querySelectorAll('.tab .tab-name')].map((t) => t.textContent.replace('●', ''))`);
  const activeTabName = (page) => page(`return document.querySelector('.tab.active .tab-name')?.textContent.replace('●', '')`);
  const firstLine = (page) =>
    page(`return document.querySelector('.editor-panel .view-line')?.textContent.replace(/\\u00a0/g, ' ') ?? null`);

  it('starts without a settings file with one untitled tab, and marks the title once typed into', async () => {
    const { page } = await start();
    await until('the editor', async () => (await page(`return !!document.querySelector('.editor-panel .monaco-editor')`)) || undefined, 20000);
    assert.deepEqual(await tabNames(page), ['Untitled-1']);
    await until('the window title', async () => (await windowTitle()) === 'Untitled - QORVEX Editor', 5000);

    await editorFocused(page);
    await type('hello');
    await until('the text', async () => (await firstLine(page)) === 'hello', 5000);
    await until('the unsaved mark', async () => (await windowTitle()) === '● Untitled - QORVEX Editor', 5000);
    assert.equal(await page(`return !!document.querySelector('.tab.active .dirty-indicator')`), true);
  });

  it('restores the stored session in order, saves with Ctrl+S and reloads a file changed elsewhere', async () => {
    const dirs = makeUserDirs();
    const docs = join(dirs.root, 'docs');
    mkdirSync(docs);
    const [a, b, c] = ['a.txt', 'b.txt', 'c.txt'].map((name) => join(docs, name));
    for (const path of [a, b, c]) writeFileSync(path, `text of ${path.slice(-5)}`);
    writeSettings(dirs.config, { lastSession: storedSession(a, b, c), activeTabPath: b });

    const { page } = await start(dirs);
    await until('the restored tabs', async () => (await tabNames(page)).length === 3 || undefined, 20000);
    assert.deepEqual(await tabNames(page), ['a.txt', 'b.txt', 'c.txt']);
    await until('the stored active tab', async () => (await activeTabName(page)) === 'b.txt', 5000);
    await until("b's text in the editor", async () => (await firstLine(page)) === 'text of b.txt', 5000);
    await until('the window title', async () => (await windowTitle()) === 'b.txt - QORVEX Editor', 5000);

    await editorFocused(page);
    await keys('ctrl+End');
    await type(', edited');
    await until('the unsaved mark', async () => (await windowTitle()) === '● b.txt - QORVEX Editor', 5000);
    await keys('ctrl+s');
    await until('the file on disk', () => readFileSync(b, 'utf8') === 'text of b.txt, edited', 5000);
    await until('the saved title', async () => (await windowTitle()) === 'b.txt - QORVEX Editor', 5000);

    // Another program writes the file; its time moves on by whole seconds.
    writeFileSync(b, 'written by another program');
    const later = new Date(Date.now() + 5000);
    utimesSync(b, later, later);
    const banner = `return document.querySelector('.external-change-prompt')?.textContent ?? null`;
    await until('the change banner', async () => (await page(banner))?.includes('b.txt has been modified externally.'), 10000);
    await page(`[...document.querySelectorAll('.external-change-btn')].find((b) => b.textContent === 'Reload').click()`);
    await until('the reloaded text', async () => (await firstLine(page)) === 'written by another program', 5000);
    assert.equal(await page(banner), null);
    assert.equal(await page(`return !!document.querySelector('.tab.active .dirty-indicator')`), false);
  });

  it('keeps a font size set with Ctrl+= across a restart', async () => {
    const dirs = makeUserDirs();
    writeSettings(dirs.config, { fontSize: 20 });
    const first = await start(dirs);
    const zoom = (page) => page(`return document.querySelector('.status-zoom-value')?.textContent ?? null`);
    await until('the status bar', async () => (await zoom(first.page)) === '🔍 20', 20000);
    await keys('ctrl+equal');
    await until('the larger font', async () => (await zoom(first.page)) === '🔍 21', 5000);
    await until('the stored font size', () => readSettings(dirs.config).fontSize === 21, 5000);
    await first.editor.close();
    assert.equal(await first.editor.exitCode(), 0);

    const second = await start(dirs);
    await until('the status bar after the restart', async () => (await zoom(second.page)) === '🔍 21', 20000);
  });

  it('shows two panes on the same document with Ctrl+\\', async () => {
    const { page } = await start();
    await until('the editor', async () => (await page(`return !!document.querySelector('.editor-panel .monaco-editor')`)) || undefined, 20000);
    await keys('ctrl+backslash');
    const panes = `return [...document.querySelectorAll('.split-view > .split-pane')].map((p) => p.className)`;
    await until('two panes', async () => (await page(panes)).length === 2 || undefined, 5000);
    assert.deepEqual(await page(panes), ['split-pane split-pane-left', 'split-pane split-pane-right']);
    assert.equal(await page(`return document.querySelectorAll('.split-pane .monaco-editor').length`), 2);

    await editorFocused(page);
    await type('both');
    const paneLines = `return [...document.querySelectorAll('.split-pane .view-line')].map((l) => l.textContent)`;
    await until('the text in both panes', async () => JSON.stringify(await page(paneLines)) === '["both","both"]', 5000);
  });

  it('shows the overlay while files are dragged over it, and opens the dropped ones in turn', async (t) => {
    const dirs = makeUserDirs();
    const one = join(dirs.root, 'one.txt');
    const unreadable = join(dirs.root, 'a folder');
    const three = join(dirs.root, 'three.md');
    writeFileSync(one, 'first');
    mkdirSync(unreadable);
    writeFileSync(three, '# third');
    const { editor, page } = await start(dirs);
    await until('the editor', async () => (await page(`return !!document.querySelector('.editor-panel .monaco-editor')`)) || undefined, 20000);

    const source = spawn(process.env.QORVEX_DRAG_SOURCE, [one, unreadable, three], { env: editor.env, stdio: 'ignore' });
    t.after(() => source.kill());
    const sourceWindow = await until('the drag source', async () => {
      const found = await xdotool('search', '--onlyvisible', '--name', '^qorvex-drag-source$').catch(() => ({ stdout: '' }));
      return found.stdout.trim() || undefined;
    }, 10000);
    // Side by side: the source at the left, the editor from x = 300.
    await xdotool('windowmove', await editorWindow(), '300', '0');
    await xdotool('windowmove', sourceWindow, '0', '0');
    await sleep(300);

    await xdotool('mousemove', '100', '100');
    await sleep(100);
    await xdotool('mousedown', '1');
    for (const [x, y] of [[120, 110], [150, 120], [400, 200], [500, 250]]) {
      await sleep(120);
      await xdotool('mousemove', String(x), String(y));
    }
    const overlay = `return document.querySelector('.drag-overlay')?.textContent ?? null`;
    await until('the drag overlay', async () => (await page(overlay)) === '📁Drop files to open', 5000);
    await xdotool('mousemove', '520', '260');
    await sleep(150);
    await xdotool('mouseup', '1');

    await until('the dropped files', async () => (await tabNames(page)).includes('three.md') || undefined, 10000);
    assert.deepEqual(await tabNames(page), ['Untitled-1', 'one.txt', 'three.md']);
    assert.equal(await page(overlay), null);
    const toasts = await page(`return [...document.querySelectorAll('.toast-message')].map((m) => m.textContent)`);
    // The notification says why, in the host's own words.
    assert.deepEqual(toasts, ['Failed to open file: Failed to read file: Is a directory (os error 21)']);
  });
});
