// The editor as a desktop application: its window, the request channel, the
// grant, single instance and a clean close.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { call, editorBinary, launchEditor, makeUserDirs, startDisplay, until, userEnv } from './harness.mjs';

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
    const [window] = await visibleWindows();
    const title = async () =>
      (await run('xdotool', ['getwindowname', window], { env: { ...process.env, DISPLAY: display.display } })).stdout.trim();
    await until('the new title', async () => (await title()) === 'notes.txt - QORVEX Editor', 5000);
  });

  it('passes Ctrl+= and Ctrl+- to the page instead of zooming', async () => {
    await editor.driver.executeScript(
      `window.__keys = [];
       window.addEventListener('keydown', (event) => { if (event.ctrlKey) window.__keys.push(event.key); });`,
    );
    const zoom = () => editor.driver.executeScript('return [window.innerWidth, window.devicePixelRatio]');
    const before = await zoom();
    const [window] = await visibleWindows();
    const env = { ...process.env, DISPLAY: display.display };
    await run('xdotool', ['windowfocus', '--sync', window], { env });
    await run('xdotool', ['key', '--window', window, 'ctrl+equal', 'ctrl+minus', 'ctrl+equal'], { env });
    await run('xdotool', ['keydown', 'ctrl', 'click', '4', 'click', '4', 'keyup', 'ctrl'], { env });
    await until('the key presses', async () => (await editor.driver.executeScript('return window.__keys.length')) >= 3, 5000);
    assert.deepEqual(await editor.driver.executeScript('return window.__keys'), ['=', '-', '=']);
    assert.deepEqual(await zoom(), before);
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

  it('saves the session on close: the calls of the goodbye handlers reach the disk before exit 0', async () => {
    const document = join(editor.dirs.root, 'notes.txt');
    const written = join(editor.dirs.root, 'written-on-pagehide.txt');
    await editor.driver.executeScript(
      `const [document, written] = arguments;
       window.addEventListener('unload', () => {
         window.__qorvexIpc.invoke('save_session', {
           session: [{ path: document, cursor_line: 3, cursor_column: 7, scroll_top: 40, scroll_left: 0, is_untitled: false }],
           activeTabPath: document,
         });
       });
       window.addEventListener('pagehide', () => {
         window.__qorvexIpc.invoke('write_file_content', { path: written, content: 'saved while closing' });
       });`,
      document,
      written,
    );
    await editor.close();
    assert.equal(await editor.exitCode(), 0);
    const settings = JSON.parse(readFileSync(join(editor.dirs.config, 'com.brenlow.qorvex', 'settings.json'), 'utf8'));
    assert.equal(settings.activeTabPath, document);
    assert.deepEqual(settings.lastSession.map((file) => [file.path, file.cursor_line, file.cursor_column]), [[document, 3, 7]]);
    assert.ok(existsSync(written), 'the call made in pagehide reached the disk');
    assert.equal(readFileSync(written, 'utf8'), 'saved while closing');
  });
});

describe('start-up failures', () => {
  it('ends with 101 and the setup message when no window can be made', async () => {
    const dirs = makeUserDirs();
    const env = { ...userEnv({ display: '' }, dirs) };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const outcome = await run(editorBinary, [], { env, timeout: 20000 }).then(
      ({ stderr }) => ({ code: 0, stderr }),
      (error) => ({ code: error.code, stderr: error.stderr }),
    );
    rmSync(dirs.root, { recursive: true, force: true });
    assert.equal(outcome.code, 101);
    assert.match(outcome.stderr, /^Failed to setup app: /m);
  });
});
