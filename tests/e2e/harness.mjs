// Drives the real editor under Xvfb through WebKitWebDriver.
//
//   const display = await startDisplay();          // once per test file
//   const editor = await launchEditor(display);    // own HOME, XDG dirs, runtime dir
//   await call(editor.driver, 'read_settings');    // { ok, value } or { ok: false, error }
//   await editor.close();                          // the session closes the window: no question
//   await editor.askToClose();                     // the user closes it: the page may ask first
//   await editor.exitCode();                       // the editor's own exit code
//   await editor.dispose(); display.stop();
//
// The binary comes from $QORVEX_EDITOR (ctest sets it to the test build, which
// allows automation; the shipped build does not). $QORVEX_DRAG_SOURCE is a small
// window that offers the files named on its command line for dragging
// (tests/e2e/tools/drag_source.cpp; see drag_drop.test.mjs), and $QORVEX_WINDOW_DAMAGE
// counts the drawing done to a window (tests/e2e/tools/window_damage.cpp). $QORVEX_CLOSE_WINDOW
// sends a window the close request a window manager sends (tests/e2e/tools/close_window.cpp);
// by default the one built beside the editor.

import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, afterEach, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const require = createRequire(new URL('../../ui/package.json', import.meta.url));
const { Builder } = require('selenium-webdriver');

const here = fileURLToPath(new URL('.', import.meta.url));
export const editorBinary = process.env.QORVEX_EDITOR;
const closeWindowTool =
  process.env.QORVEX_CLOSE_WINDOW ?? (editorBinary && join(dirname(editorBinary), 'tests', 'e2e_close_window'));
const runTool = promisify(execFile);

// Whatever a test leaves running (X server, driver, editor) ends with the test process.
const leftovers = new Set();
process.on('exit', () => {
  for (const kill of leftovers) kill();
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));

function owned(child) {
  const kill = () => child.kill('SIGKILL');
  leftovers.add(kill);
  child.once('exit', () => leftovers.delete(kill));
  return child;
}

async function until(what, check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value !== undefined && value !== false) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** A private X server; the page renders in software there. */
export async function startDisplay() {
  let number = 90 + (process.pid % 200);
  while (existsSync(`/tmp/.X${number}-lock`)) number += 1;
  const display = `:${number}`;
  const server = owned(
    spawn('Xvfb', [display, '-screen', '0', '1600x1000x24', '-noreset', '-nolisten', 'tcp'], { stdio: 'ignore' }),
  );
  await until('the X server', () => existsSync(`/tmp/.X11-unix/X${number}`), 10000);
  return {
    display,
    stop: () => server.kill(),
  };
}

/** Private folders for one user of the editor: HOME, config, data, cache and runtime dir. */
export function makeUserDirs() {
  const root = mkdtempSync(join(tmpdir(), 'qorvex-e2e-'));
  const dirs = {
    root,
    home: join(root, 'home'),
    config: join(root, 'config'),
    runtime: join(root, 'runtime'),
  };
  for (const dir of [dirs.home, dirs.config]) mkdirSync(dir, { recursive: true });
  mkdirSync(dirs.runtime, { recursive: true, mode: 0o700 });
  return dirs;
}

export function userEnv(display, dirs) {
  return {
    ...process.env,
    DISPLAY: display.display,
    HOME: dirs.home,
    XDG_CONFIG_HOME: dirs.config,
    XDG_DATA_HOME: join(dirs.root, 'data'),
    XDG_CACHE_HOME: join(dirs.root, 'cache'),
    XDG_RUNTIME_DIR: dirs.runtime,
    DBUS_SESSION_BUS_ADDRESS: 'disabled:',
    NO_AT_BRIDGE: '1',
    // Software rendering under Xvfb: the page stays blank without these.
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
  };
}

/**
 * Starts the editor in a WebDriver session. `dirs` may be shared to start a
 * second editor as the same user.
 */
export async function launchEditor(display, dirs = makeUserDirs()) {
  const binary = process.env.QORVEX_EDITOR;
  if (!binary) throw new Error('QORVEX_EDITOR names no editor binary');
  const run = mkdtempSync(join(dirs.root, 'run-'));
  const port = await freePort();
  const env = { ...userEnv(display, dirs), QORVEX_EDITOR: binary, QORVEX_E2E_DIR: run };
  const webDriver = owned(spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] }));
  let driverLog = '';
  webDriver.stderr.on('data', (chunk) => (driverLog += chunk));
  await until('WebKitWebDriver', async () => {
    try {
      return (await fetch(`http://127.0.0.1:${port}/status`)).ok;
    } catch {
      return false;
    }
  }, 10000);
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'qorvex-editor',
      'webkitgtk:browserOptions': { binary: join(here, 'run-editor.sh'), args: [] },
    })
    .build();

  const readFile = (name) => (existsSync(join(run, name)) ? readFileSync(join(run, name), 'utf8').trim() : undefined);
  const pid = Number(await until('the editor to start', () => readFile('pid'), 10000));
  const killEditor = () => {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {}
  };
  leftovers.add(killEditor);

  const editor = {
    driver,
    dirs,
    env,
    pid,
    get driverLog() {
      return driverLog;
    },
    /** The editor's exit code once it has ended, or undefined while it runs. */
    exited: () => {
      const code = readFile('exit');
      return code === undefined ? undefined : Number(code);
    },
    exitCode: (timeoutMs = 15000) => until('the editor to exit', () => editor.exited(), timeoutMs),
    /**
     * Closes the window from the automation session, as a script closing it would: the page
     * unloads without being asked about unsaved text.
     */
    close: async () => {
      await driver.close().catch(() => {});
    },
    /** The editor's visible window, as xdotool names it. */
    windowId: () => until('the editor window', async () => (await editor.visibleWindows())[0], 10000),
    /**
     * Closes the window as its user does with the close button; the page may ask first.
     * `window` (an xdotool id) names another of the editor's windows, e.g. a file dialog.
     */
    askToClose: async (window) => {
      await runTool(closeWindowTool, [window ?? (await editor.windowId())], { env });
    },
    /** xdotool on the editor's display, for real input and window lookups. */
    xdotool: (...args) => runTool('xdotool', args, { env }),
    /** The ids of the editor's visible windows (its main window and any dialog it shows). */
    visibleWindows: async () => {
      const found = await editor.xdotool('search', '--onlyvisible', '--class', 'qorvex-editor').catch(
        () => ({ stdout: '' }),
      );
      return found.stdout.split('\n').filter(Boolean);
    },
    /** Ends the session, the editor (if still running) and the driver. */
    dispose: async () => {
      if (editor.exited() === undefined) {
        await editor.close();
        await editor.exitCode(10000).catch(killEditor);
      }
      leftovers.delete(killEditor);
      await driver.quit().catch(() => {});
      webDriver.kill();
    },
    removeDirs: () => rmSync(dirs.root, { recursive: true, force: true }),
  };
  return editor;
}

/**
 * For the tests of one describe block: one display, and one editor window at a time. The editors
 * a test starts with `launch` are disposed, and their folders removed, when it ends.
 */
export function editorPerTest() {
  let display;
  const started = [];
  before(async () => {
    display = await startDisplay();
  });
  afterEach(async () => {
    for (const editor of started.splice(0)) {
      await editor.dispose();
      editor.removeDirs();
    }
  });
  after(() => display?.stop());
  const xdotool = (...args) => runTool('xdotool', args, { env: { ...process.env, DISPLAY: display.display } });
  return {
    launch: async (dirs) => {
      const editor = await launchEditor(display, dirs);
      started.push(editor);
      return editor;
    },
    /** xdotool on the display, for real input and window lookups. */
    xdotool,
    /**
     * Clicks, with the pointer as a user does, the element that `finder` (a function's source, run
     * in the page) answers; `app` is { page, windowId }.
     */
    clickFound: async (app, finder) => {
      const rect = await app.page(`const e = (${finder})(); if (!e) return null;
        const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];`);
      if (!rect) throw new Error(`nothing found by ${finder}`);
      await xdotool('mousemove', '--window', app.windowId, String(Math.round(rect[0])), String(Math.round(rect[1])));
      await xdotool('click', '1');
    },
    /** Waits for a shown window whose title matches `pattern`; answers its id. */
    windowNamed: (pattern, timeoutMs) =>
      until(`the window "${pattern}"`, async () => {
        const found = await xdotool('search', '--onlyvisible', '--name', pattern).catch(() => ({ stdout: '' }));
        return found.stdout.split('\n').filter(Boolean)[0];
      }, timeoutMs),
  };
}

/**
 * Keeps the page painting until the answer is called. WebKit's screenshots wait for the page's next
 * frame, and a page with nothing moving (a dialog holding the focus, no caret blinking) makes none:
 * a corner pixel, all but transparent, changes at every frame meanwhile.
 */
export async function keepPainting(driver) {
  await driver.executeScript(`
    const dot = document.createElement('div');
    dot.id = 'e2e-paint-ticker';
    dot.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;z-index:2147483647';
    document.documentElement.append(dot);
    let odd = false;
    (function tick() {
      if (!dot.isConnected) return;
      odd = !odd;
      dot.style.background = odd ? 'rgba(0,0,0,0.004)' : 'rgba(0,0,0,0.008)';
      requestAnimationFrame(tick);
    })();`);
  return () => driver.executeScript(`document.getElementById('e2e-paint-ticker')?.remove()`);
}

/**
 * For a describe block whose tests share one editor: `files` (name to text) written to a workspace
 * and restored as the stored session, the first one active. `session.editor` and the rest are set
 * once its `before` has run.
 */
export function editorOnSession(files) {
  const session = {};
  before(async () => {
    session.display = await startDisplay();
    const dirs = makeUserDirs();
    const workspace = join(dirs.root, 'workspace');
    mkdirSync(workspace, { recursive: true });
    const paths = Object.entries(files).map(([name, text]) => {
      writeFileSync(join(workspace, name), text);
      return join(workspace, name);
    });
    writeSettings(dirs.config, { lastSession: storedSession(...paths), activeTabPath: paths[0] });
    session.editor = await launchEditor(session.display, dirs);
    session.driver = session.editor.driver;
    session.windowId = await session.editor.windowId();
  });
  after(async () => {
    await session.editor?.dispose();
    session.editor?.removeDirs();
    session.display?.stop();
  });
  return session;
}

/** Calls a command from inside the page through the framework's bridge. */
export async function call(driver, cmd, args = {}) {
  return driver.executeAsyncScript(
    `const [cmd, args, done] = arguments;
     window.__qorvexIpc.invoke(cmd, args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error }));`,
    cmd,
    args,
  );
}

const settingsPath = (configDir) => join(configDir, 'com.brenlow.qorvex', 'settings.json');

// The host's settings keys with the values of a fresh record; a key without
// one (the column selection choice) is stored only once chosen.
const settingsFields = JSON.parse(
  readFileSync(new URL('../../src/lib/settings/settings_fields.json', import.meta.url), 'utf8'),
);
const defaultSettings = () =>
  Object.fromEntries(settingsFields.AppSettings.filter((f) => 'default' in f).map((f) => [f.key, f.default]));

/**
 * Writes a complete settings file for the user of `configDir`; `fields` override the defaults.
 * `enableColumnSelection` is stored only once chosen, so it is a field to add, not a default.
 */
export function writeSettings(configDir, fields) {
  mkdirSync(join(configDir, 'com.brenlow.qorvex'), { recursive: true });
  const settings = { ...defaultSettings(), ...fields };
  writeFileSync(settingsPath(configDir), JSON.stringify(settings, null, 2));
}

/** The settings file of the user of `configDir` as the host last wrote it. */
export const readSettings = (configDir) => JSON.parse(readFileSync(settingsPath(configDir), 'utf8'));

/** Stored session entries that reopen `paths` with the caret at the top. */
export const storedSession = (...paths) =>
  paths.map((path) => ({ path, cursor_line: 1, cursor_column: 1, scroll_top: 0, scroll_left: 0, is_untitled: false }));

export { until, sleep };
