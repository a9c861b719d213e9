// Nothing typed is lost in the real window: closing a tab or the window asks first, and quick
// saves of a large file all reach the disk with the caret where the user typed.

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { editorPerTest, makeUserDirs, sleep, storedSession, until, writeSettings } from './harness.mjs';

describe('unsaved work in the editor', () => {
  const { launch, xdotool, windowNamed, clickFound: click } = editorPerTest();

  /** Starts the editor on a stored session of `files` (name to text) and waits for the first one's text. */
  async function startOn(files, { acceptLargeFile = false } = {}) {
    const dirs = makeUserDirs();
    const paths = Object.entries(files).map(([name, text]) => {
      const path = join(dirs.root, name);
      writeFileSync(path, text);
      return path;
    });
    writeSettings(dirs.config, { lastSession: storedSession(...paths), activeTabPath: paths[0] });
    const editor = await launch(dirs);
    const page = (script, ...args) => editor.driver.executeScript(script, ...args);
    if (acceptLargeFile) {
      // The large-file question is the web view's own confirmation dialog.
      await until('the large-file question', async () => {
        try {
          await editor.driver.switchTo().alert().accept();
          return true;
        } catch {
          return false;
        }
      }, 30000);
    }
    const firstText = Object.values(files)[0].slice(0, 8);
    await until('the restored text', async () => (await firstLine({ page }))?.startsWith(firstText) || undefined, 30000);
    await until('the editor to take the focus', async () => (await page(`return !!document.activeElement?.closest('.monaco-editor')`)) || undefined, 10000);
    const windowId = await editor.windowId();
    await xdotool('windowfocus', '--sync', windowId);
    return { editor, page, paths, windowId };
  }

  const keys = (...names) => xdotool('key', '--delay', '60', ...names);

  const dialogButton = (name) => `() => [...document.querySelectorAll('.modal button')].find((b) => b.textContent === ${JSON.stringify(name)})`;
  const dialogText = (app) => app.page(`return document.querySelector('.modal')?.innerText ?? null`);
  // While the window's close is being decided the automation can miss a beat; a poll tries again.
  const dialogTextSoon = (app) => dialogText(app).catch(() => null);
  const tabNames = (app) => app.page(`return [...document.querySelectorAll('.tab .tab-name')].map((t) => t.textContent)`);
  const firstLine = (app) => app.page(`return document.querySelector('.editor-panel .view-line')?.textContent.replace(/\\u00a0/g, ' ') ?? null`);

  it('Ctrl+W on an edited file asks; Cancel keeps the tab and its text, Don\'t Save closes it', async () => {
    const app = await startOn({ 'notes.txt': 'first line\n' });
    await keys('X', 'Y');
    await until('the typed text', async () => (await firstLine(app)) === 'XYfirst line', 10000);

    await keys('ctrl+w');
    await until('the question', async () => (await dialogText(app))?.includes('Do you want to save the changes to notes.txt?'), 10000);
    await click(app, dialogButton('Cancel'));
    await until('the question to go', async () => (await dialogText(app)) === null, 5000);
    assert.deepEqual(await tabNames(app), ['●notes.txt']);
    assert.equal(await firstLine(app), 'XYfirst line');

    await keys('ctrl+w');
    await until('the question again', async () => (await dialogText(app)) !== null, 10000);
    await click(app, dialogButton("Don't Save"));
    await until('the welcome screen', async () => (await app.page(`return !!document.querySelector('.welcome-screen')`)) || undefined, 5000);
    assert.equal(readFileSync(app.paths[0], 'utf8'), 'first line\n');
  });

  it('closing the window with an unsaved tab waits for the answer; Save All writes the file, then exit 0', async () => {
    const app = await startOn({ 'notes.txt': 'first line\n' });
    await keys('X');
    await until('the typed text', async () => (await firstLine(app)) === 'Xfirst line', 10000);

    await app.editor.askToClose();
    await until('the question', async () => (await dialogTextSoon(app))?.includes('Do you want to save the changes to the following files?'), 10000);
    assert.match(await dialogText(app), /notes\.txt/);
    // Longer than a page is given to reply: the user thinking it over keeps the window.
    await sleep(6000);
    assert.equal(app.editor.exited(), undefined);
    await click(app, dialogButton('Cancel'));
    await until('the question to go', async () => (await dialogText(app)) === null, 5000);
    await sleep(1000);
    assert.equal(app.editor.exited(), undefined);
    assert.ok(await app.editor.windowId(), 'the window is still shown');

    await app.editor.askToClose();
    await until('the question again', async () => (await dialogTextSoon(app)) !== null, 10000);
    await click(app, dialogButton('Save All'));
    assert.equal(await app.editor.exitCode(), 0);
    assert.equal(readFileSync(app.paths[0], 'utf8'), 'Xfirst line\n');
  });

  it('a page that hangs does not keep the window open: the host asks, and Close Without Saving closes it', async () => {
    const app = await startOn({ 'notes.txt': 'first line\n' });
    await keys('X');
    await until('the typed text', async () => (await firstLine(app)) === 'Xfirst line', 10000);
    // The page's thread stays busy for a minute, far longer than closing waits for it.
    await app.page(`setTimeout(() => { const end = Date.now() + 60000; while (Date.now() < end); }, 200)`);
    await sleep(500);
    await app.editor.askToClose();
    const alert = await windowNamed('QORVEX Editor is not responding', 30000);
    assert.equal(app.editor.exited(), undefined);
    await xdotool('windowfocus', '--sync', alert);
    await keys('alt+c');
    assert.equal(await app.editor.exitCode(30000), 0);
    assert.equal(readFileSync(app.paths[0], 'utf8'), 'first line\n');
  });

  it('A, Ctrl+S, B, Ctrl+S on a 4 MiB file puts both letters on disk, in the order typed', async () => {
    let text = '';
    for (let n = 1; text.length < 4 * 1024 * 1024; n++) text += `${String(n).padStart(6, '0')} some ordinary prose on a line of its own\n`;
    text = text.slice(0, 4 * 1024 * 1024);
    const app = await startOn({ 'big.txt': text }, { acceptLargeFile: true });
    await xdotool('key', '--delay', '30', 'A', 'ctrl+s', 'B', 'ctrl+s');
    const onDisk = () => readFileSync(app.paths[0], 'utf8');
    await until('both letters on disk', () => onDisk().startsWith('AB000001'), 60000).catch(() => {
      assert.equal(onDisk().slice(0, 8), 'AB000001');
    });
    assert.equal(onDisk().length, text.length + 2);
    assert.equal((await firstLine(app)).slice(0, 8), 'AB000001');
    await until('the saved mark', async () => (await tabNames(app))[0] === 'big.txt', 20000);
  });
});
