// The page's own process, apart from the window's: when it dies the window loads the page again
// with the unsaved text, when it stops the window asks before closing, and a settings file that
// cannot be read is told of.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';

import { call, editorPerTest, makeUserDirs, storedSession, until, writeSettings } from './harness.mjs';

const run = promisify(execFile);

/** The engine's page processes the editor started, at any depth (a sandbox may stand between). */
async function webProcesses(editorPid) {
  const { stdout } = await run('ps', ['-e', '-o', 'pid=,ppid=,comm=']);
  const rows = stdout.split('\n').map((line) => line.trim().split(/\s+/)).filter(([pid]) => pid);
  const parent = new Map(rows.map(([pid, ppid]) => [Number(pid), Number(ppid)]));
  const descends = (pid) => {
    for (let at = parent.get(pid); at; at = parent.get(at)) if (at === editorPid) return true;
    return false;
  };
  return rows.filter(([pid, , name]) => name?.startsWith('WebKitWebProces') && descends(Number(pid))).map(([pid]) => Number(pid));
}

describe('the page\'s process', () => {
  const { launch, xdotool, windowNamed } = editorPerTest();

  async function startOn(text) {
    const dirs = makeUserDirs();
    const path = join(dirs.root, 'notes.txt');
    writeFileSync(path, text);
    writeSettings(dirs.config, { lastSession: storedSession(path), activeTabPath: path });
    const editor = await launch(dirs);
    // While the page's process is gone, the automation may fail a call: a poll tries again.
    const page = (script) => editor.driver.executeScript(script).catch(() => null);
    const firstLine = () => page(`return document.querySelector('.editor-panel .view-line')?.textContent.replace(/\\u00a0/g, ' ') ?? null`);
    const tabNames = () => page(`return [...document.querySelectorAll('.tab .tab-name')].map((t) => t.textContent)`);
    await until('the restored text', async () => (await firstLine())?.startsWith(text.slice(0, 8)) || undefined, 30000);
    await until('the editor to take the focus', async () => (await page(`return !!document.activeElement?.closest('.monaco-editor')`)) || undefined, 10000);
    const windowId = await editor.windowId();
    await xdotool('windowfocus', '--sync', windowId);
    const kept = async () => (await call(editor.driver, 'plugin:page|kept').catch(() => null))?.value ?? [];
    return { editor, path, page, firstLine, tabNames, windowId, kept };
  }

  const keys = (...names) => xdotool('key', '--delay', '60', ...names);

  it('a killed page process comes back with the unsaved text, still unsaved, and Ctrl+S writes it', async () => {
    const app = await startOn('first line\n');
    await keys('X', 'Y');
    await until('the typed text', async () => (await app.firstLine()) === 'XYfirst line', 10000);
    // Handed over once the typing paused.
    await until('the host to keep the text', async () => (await app.kept()).some((k) => k.text === 'XYfirst line\n'), 10000);
    // The automation session ends with the page's process, so what follows is read from the window
    // title, which only the page sets, and from the disk.
    await call(app.editor.driver, 'plugin:window|set_title', { label: 'main', value: 'before the crash' });
    const title = async () => (await xdotool('getwindowname', app.windowId)).stdout.trim();
    assert.equal(await title(), 'before the crash');

    const killed = await webProcesses(app.editor.pid);
    assert.ok(killed.length > 0, 'the editor has a page process');
    for (const pid of killed) process.kill(pid, 'SIGKILL');

    await until('a new page process', async () => {
      const now = await webProcesses(app.editor.pid);
      return now.length > 0 && now.every((pid) => !killed.includes(pid));
    }, 30000);
    await until('the page back, its tab unsaved', async () => (await title()) === '● notes.txt - QORVEX Editor', 60000);
    assert.equal(readFileSync(app.path, 'utf8'), 'first line\n');
    assert.equal(app.editor.exited(), undefined);

    await xdotool('windowfocus', '--sync', app.windowId);
    await keys('ctrl+s');
    await until('the text on disk', () => readFileSync(app.path, 'utf8') === 'XYfirst line\n' || undefined, 20000);
    await until('the saved title', async () => (await title()) === 'notes.txt - QORVEX Editor', 10000);
    // Nothing left unsaved: the window closes without a question.
    await app.editor.askToClose(app.windowId);
    assert.equal(await app.editor.exitCode(30000), 0);
  });

  it('a stopped page process on close gets the host\'s own question', async () => {
    const app = await startOn('first line\n');
    await keys('Z');
    await until('the host to keep the text', async () => (await app.kept()).some((k) => k.text === 'Zfirst line\n'), 10000);
    const stopped = await webProcesses(app.editor.pid);
    for (const pid of stopped) process.kill(pid, 'SIGSTOP');
    try {
      await app.editor.askToClose(app.windowId);
      const alert = await windowNamed('QORVEX Editor is not responding', 30000);
      // It waits for the user, not for a clock.
      assert.equal(app.editor.exited(), undefined);
      await xdotool('windowfocus', '--sync', alert);
      await keys('alt+c');
      assert.equal(await app.editor.exitCode(30000), 0);
      assert.equal(readFileSync(app.path, 'utf8'), 'first line\n');
    } finally {
      for (const pid of stopped) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {}
      }
    }
  });

  it('a settings file with a typo is told of at start, with where the damaged file goes', async () => {
    const dirs = makeUserDirs();
    mkdirSync(join(dirs.config, 'com.brenlow.qorvex'), { recursive: true });
    writeFileSync(join(dirs.config, 'com.brenlow.qorvex', 'settings.json'), '{\n  "theme": "light",\n  "wordWrap": true,,\n}');
    const editor = await launch(dirs);
    const toast = () => editor.driver.executeScript(`return document.querySelector('.toast-message')?.innerText ?? null`).catch(() => null);
    const text = await until('the notification', async () => (await toast()) || undefined, 30000);
    assert.match(text, /^Failed to load settings: Failed to parse settings: .* at line 3 column \d+\. The default settings are in use\./);
    assert.match(text, /settings\.json\.bak/);
  });
});
