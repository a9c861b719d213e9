// The editor as a desktop application: its window, the request channel, the
// grant, single instance and a clean close.

import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { call, editorBinary, launchEditor, makeUserDirs, readSettings, startDisplay, until, userEnv, writeSettings } from './harness.mjs';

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
    // The window opens with the product name; the page then names its one untitled document.
    const name = async () => (await run('xdotool', ['getwindowname', windows[0]], { env: { ...process.env, DISPLAY: display.display } })).stdout.trim();
    assert.match(await name(), /^(Untitled - )?QORVEX Editor$/);
    await until('the page to title the window', async () => (await name()) === 'Untitled - QORVEX Editor' || undefined, 10000);
    const size = await editor.driver.executeScript('return [window.innerWidth, window.innerHeight]');
    assert.deepEqual(size, [1200, 800]);
  });

  it('serves the page under its content-security policy, which the view enforces', async () => {
    const policy = await editor.driver.executeAsyncScript(`const done = arguments[0];
      fetch('/index.html').then((response) => done(response.headers.get('content-security-policy')), (e) => done(String(e)));`);
    assert.match(policy, /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval'( 'sha256-[A-Za-z0-9+\/]{43}=')+; style-src 'self' 'unsafe-inline'; /);
    assert.match(policy, /; frame-ancestors 'none'$/);
    const inlineRan = await editor.driver.executeScript(`
      const script = document.createElement('script');
      script.textContent = 'window.__inlineRan = true';
      document.body.appendChild(script);
      script.remove();
      return window.__inlineRan === true;`);
    assert.equal(inlineRan, false);
  });

  it('answers a command of the host from the page', async () => {
    assert.deepEqual(await call(editor.driver, 'rebuild_native_menu'), { ok: true, value: null });
    const missing = await call(editor.driver, 'read_file_content', {});
    assert.equal(missing.ok, false);
    assert.match(missing.error, /^invalid args `path` for command `read_file_content`: /);
  });

  it('hands the page every text exactly as decoded, up to the largest file, and errors as written', async () => {
    const folder = join(editor.dirs.root, 'answers');
    mkdirSync(folder);
    // Each unit: the file's bytes and the text the page must receive for them.
    const units = {
      ascii: [Buffer.from('plain text, "quoted" and \\ back\tslashed\r\n'), 'plain text, "quoted" and \\ back\tslashed\r\n'],
      utf8: [Buffer.from('é € 😀 \u2028 \u0085 \u0001 ünïcödé\n'), 'é € 😀 \u2028 \u0085 \u0001 ünïcödé\n'],
      // Not UTF-8, so read as windows-1252; 0x81 is one of the five bytes it leaves open.
      windows1252: [Buffer.from([0x4c, 0x65, 0x20, 0xe9, 0x20, 0x93, 0x80, 0x94, 0x20, 0x81, 0x9f, 0x0a]), 'Le é “€” \u0081Ÿ\n'],
    };
    const sizes = { small: 1, largest: 10 * 1024 * 1024 };
    for (const [kind, [unit, text]] of Object.entries(units)) {
      for (const [label, size] of Object.entries(sizes)) {
        const count = Math.max(1, Math.floor(size / unit.length));
        const path = join(folder, `${kind}-${label}.txt`);
        writeFileSync(path, Buffer.concat(Array(count).fill(unit)));
        const expected = text.repeat(count);
        const got = await editor.driver.executeAsyncScript(
          `const [path, done] = arguments;
           window.__qorvexIpc.invoke('read_file_content', { path }).then(async (file) => {
             const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(file.content));
             done({ keys: Object.keys(file), size: file.size, length: file.content.length,
                    digest: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('') });
           }, (error) => done({ error }));`,
          path,
        );
        assert.deepEqual(got, {
          keys: ['content', 'size'],
          size: count * unit.length,
          length: expected.length,
          digest: createHash('sha256').update(expected, 'utf8').digest('hex'),
        }, `${kind} ${label}`);
      }
    }
    const strange = 'no_such_"cömmand" 😀\\';
    assert.deepEqual(await call(editor.driver, strange), { ok: false, error: `Command ${strange} not found` });
    const missing = join(folder, 'nö-such-€.txt');
    const refused = await call(editor.driver, 'read_file_content', { path: missing });
    assert.deepEqual(refused, { ok: false, error: 'Failed to get file metadata: No such file or directory (os error 2)' });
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

  it("starts an opened URL's handler without the engine options meant for the editor's web processes", async () => {
    const recorded = join(editor.dirs.root, 'handler-env.txt');
    const handler = join(editor.dirs.root, 'record-env');
    writeFileSync(handler, `#!/bin/sh\nenv > '${recorded}.part' && mv '${recorded}.part' '${recorded}'\n`, { mode: 0o755 });
    const applications = join(editor.dirs.root, 'data', 'applications');
    mkdirSync(applications, { recursive: true });
    writeFileSync(
      join(applications, 'qorvex-env-recorder.desktop'),
      `[Desktop Entry]\nType=Application\nName=Environment recorder\nExec=${handler} %u\nMimeType=x-scheme-handler/tel;\n`,
    );
    writeFileSync(join(editor.dirs.config, 'mimeapps.list'), '[Default Applications]\nx-scheme-handler/tel=qorvex-env-recorder.desktop\n');
    assert.deepEqual(await call(editor.driver, 'plugin:opener|open_url', { url: 'tel:123' }), { ok: true, value: null });
    const environment = await until('the handler to run', async () => (existsSync(recorded) ? readFileSync(recorded, 'utf8') : undefined), 10000);
    assert.ok(environment.split('\n').includes(`HOME=${editor.dirs.home}`), 'the user environment reached the handler');
    assert.doesNotMatch(environment, /^JSC_/m);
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

  it('hands a second launch over to the running window, which takes the focus, and leaves one window', async () => {
    const env = { ...process.env, DISPLAY: display.display };
    const [editorWindow] = await visibleWindows();
    // Another application has the keyboard focus when the program is started again.
    const other = spawn(process.env.QORVEX_DRAG_SOURCE, [], { env: userEnv(display, editor.dirs), stdio: 'ignore' });
    try {
      const otherWindow = await until('the other window', async () => {
        const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^qorvex-drag-source$'], { env }).catch(
          () => ({ stdout: '' }),
        );
        return stdout.trim() || undefined;
      }, 10000);
      await run('xdotool', ['windowfocus', '--sync', otherWindow], { env });
      const focused = async () => (await run('xdotool', ['getwindowfocus'], { env })).stdout.trim();
      assert.equal(await focused(), otherWindow);

      const second = await run(editorBinary, ['some-file.txt'], { env: userEnv(display, editor.dirs), timeout: 20000 }).then(
        () => 0,
        (error) => error.code,
      );
      assert.equal(second, 0);
      await until('the editor to take the focus', async () => (await focused()) === editorWindow, 5000);
    } finally {
      other.kill();
    }
    // The helper window just killed can make one search fail while it goes away.
    await until('only the editor window', async () => {
      const windows = await visibleWindows();
      return (windows.length === 1 && windows[0] === editorWindow) || undefined;
    }, 5000);
    assert.equal(editor.exited(), undefined);
    assert.deepEqual(await call(editor.driver, 'rebuild_native_menu'), { ok: true, value: null });
  });

  it('saves the session on close: the calls of the goodbye handlers reach the disk before exit 0', async () => {
    // A second user whose last session names one document: the page restores it,
    // and its own goodbye handler must get the session to disk before the exit.
    const dirs = makeUserDirs();
    const document = join(dirs.root, 'notes.txt');
    writeFileSync(document, 'first line\nsecond line\nthird line of notes\n');
    const session = [{ path: document, cursor_line: 3, cursor_column: 7, scroll_top: 0, scroll_left: 0, is_untitled: false }];
    writeSettings(dirs.config, { lastSession: session, activeTabPath: document });
    const restored = await launchEditor(display, dirs);
    try {
      const activeTab = "return document.querySelector('.tab.active .tab-name')?.textContent ?? null";
      await until('the restored document', async () => (await restored.driver.executeScript(activeTab)) === 'notes.txt' || undefined, 15000);
      const written = (event) => join(dirs.root, `written-on-${event}.txt`);
      await restored.driver.executeScript(
        `const written = arguments[0];
         for (const event of ['pagehide', 'unload']) {
           window.addEventListener(event, () => {
             window.__qorvexIpc.invoke('write_file_content', { path: written.replace('EVENT', event), content: event });
           });
         }`,
        written('EVENT'),
      );
      await restored.close();
      assert.equal(await restored.exitCode(), 0);
      const settings = readSettings(dirs.config);
      assert.equal(settings.activeTabPath, document);
      assert.deepEqual(settings.lastSession.map((file) => [file.path, file.cursor_line, file.cursor_column]), [[document, 3, 7]]);
      for (const event of ['pagehide', 'unload']) {
        assert.ok(existsSync(written(event)), `the call made in ${event} reached the disk`);
        assert.equal(readFileSync(written(event), 'utf8'), event);
      }
    } finally {
      await restored.dispose();
      restored.removeDirs();
    }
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
