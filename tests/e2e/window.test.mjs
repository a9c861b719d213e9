// The editor as a desktop application: its window, the request channel, the
// grant, single instance and a clean close.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { call, editorBinary, launchEditor, startDisplay, until, userEnv } from './harness.mjs';

const run = promisify(execFile);

describe('the editor window', () => {
  let display;
  let editor;

  before(async () => {
    display = await startDisplay();
    editor = await launchEditor(display);
    await until('the page', async () => (await editor.driver.executeScript('return !!window.__qorvexIpc')) || undefined, 15000);
  });

  after(async () => {
    await editor?.dispose();
    editor?.removeDirs();
    display?.stop();
  });

  async function visibleWindows() {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--class', 'qorvex-editor'], {
      env: { ...process.env, DISPLAY: display.display },
    }).catch((error) => ({ stdout: error.stdout ?? '' }));
    return stdout.split('\n').filter(Boolean);
  }

  it('opens one window titled with the product name at 1200 by 800', async () => {
    assert.equal(await editor.driver.getTitle(), 'QORVEX Editor');
    const windows = await visibleWindows();
    assert.equal(windows.length, 1);
    const { stdout } = await run('xdotool', ['getwindowname', windows[0]], { env: { ...process.env, DISPLAY: display.display } });
    assert.equal(stdout.trim(), 'QORVEX Editor');
    const size = await editor.driver.executeScript('return [window.innerWidth, window.innerHeight]');
    assert.deepEqual(size, [1200, 800]);
  });

  it('answers a command of the host from the page', async () => {
    assert.deepEqual(await call(editor.driver, 'rebuild_native_menu'), { ok: true, value: null });
    const missing = await call(editor.driver, 'read_file_content', {});
    assert.equal(missing.ok, false);
    assert.match(missing.error, /^invalid args `path` for command `read_file_content`: /);
  });

  it('refuses framework commands outside the grant and names unknown commands', async () => {
    for (const name of ['plugin:fs|read_text_file', 'plugin:dialog|open', 'plugin:window|set_size']) {
      assert.deepEqual(await call(editor.driver, name), { ok: false, error: `Command ${name} not allowed by ACL` });
    }
    assert.deepEqual(await call(editor.driver, 'no_such_command'), {
      ok: false,
      error: 'Command no_such_command not found',
    });
    const outside = await call(editor.driver, 'plugin:opener|open_url', { url: 'file:///etc/passwd' });
    assert.equal(outside.ok, false);
  });

  it('lets the page set the window title', async () => {
    const answer = await call(editor.driver, 'plugin:window|set_title', { label: 'main', value: 'notes.txt - QORVEX Editor' });
    assert.deepEqual(answer, { ok: true, value: null });
    await until('the new title', async () => (await editor.driver.getTitle()) === 'QORVEX Editor' || undefined, 1000).catch(() => {});
    const [window] = await visibleWindows();
    const { stdout } = await run('xdotool', ['getwindowname', window], { env: { ...process.env, DISPLAY: display.display } });
    assert.equal(stdout.trim(), 'notes.txt - QORVEX Editor');
  });

  it('hands a second launch over to the running window and leaves one window', async () => {
    const second = await run(editorBinary, ['some-file.txt'], {
      env: userEnv(display, editor.dirs),
      timeout: 20000,
    }).then(
      () => 0,
      (error) => error.code,
    );
    assert.equal(second, 0);
    assert.equal((await visibleWindows()).length, 1);
    assert.equal(editor.exited(), undefined);
    assert.deepEqual(await call(editor.driver, 'rebuild_native_menu'), { ok: true, value: null });
  });

  it('lets calls started while the page unloads finish, then exits with 0', async () => {
    const target = join(editor.dirs.root, 'written-on-unload.txt');
    await editor.driver.executeScript(
      `const path = arguments[0];
       window.addEventListener('unload', () => {
         window.__qorvexIpc.invoke('write_file_content', { path, content: 'saved while closing' });
       });`,
      target,
    );
    await editor.close();
    assert.equal(await editor.exitCode(), 0);
    assert.ok(existsSync(target), 'the call made while unloading reached the disk');
    assert.equal(readFileSync(target, 'utf8'), 'saved while closing');
  });
});
