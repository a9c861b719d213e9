// Starts the real editor (a build made with -DQORVEX_AUTOMATION=ON) under its own X server and
// WebDriver, with its own settings folder, so measurements never touch the user's files.

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { writeSettings } from '../../tests/e2e/harness.mjs';

const require = createRequire(new URL('../../ui/package.json', import.meta.url));
const { Builder } = require('selenium-webdriver');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

function freeDisplay() {
  for (let n = 90; n < 200; n++) if (!existsSync(`/tmp/.X11-unix/X${n}`) && !existsSync(`/tmp/.X${n}-lock`)) return n;
  throw new Error('no free X display');
}

function accepts(port) {
  return new Promise((resolve) => {
    const socket = connect(port, '127.0.0.1', () => {
      socket.end();
      resolve(true);
    });
    socket.on('error', () => resolve(false));
  });
}

async function waitFor(condition, what, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

/**
 * @param {{ exe: string, prepare?: (dir: string) => object }} options
 * `prepare` puts the run's files into its own folder and gives the settings that the editor
 * finds in its settings file when it starts.
 */
export async function startEditor({ exe, prepare = () => ({}) }) {
  const dir = mkdtempSync(join(tmpdir(), 'qorvex-bench-'));
  const settings = prepare(dir);
  const configHome = join(dir, 'config');
  writeSettings(configHome, settings);

  const display = freeDisplay();
  const xvfb = spawn('Xvfb', [`:${display}`, '-screen', '0', '1280x900x24', '-noreset'], { stdio: 'ignore' });
  await waitFor(() => existsSync(`/tmp/.X11-unix/X${display}`), 'the X server');

  // A runtime folder of its own: the editor hands a second launch over to any editor already
  // running for the same user (single instance), which would leave this run without a window.
  const runtimeDir = join(dir, 'runtime');
  mkdirSync(runtimeDir, { mode: 0o700 });
  const env = {
    ...process.env,
    DISPLAY: `:${display}`,
    XDG_CONFIG_HOME: configHome,
    XDG_RUNTIME_DIR: runtimeDir,
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
  };
  const port = await freePort();
  const webdriver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  // A run that crashes must not leave its servers behind.
  const killServers = () => {
    webdriver.kill();
    xvfb.kill();
  };
  process.once('exit', killServers);
  await waitFor(() => accepts(port), 'the WebDriver server');
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'qorvex-editor',
      'webkitgtk:browserOptions': { binary: exe, args: ['--automation'] },
    })
    .build();

  return {
    driver,
    dir,
    env,
    /** The WebDriver server; the editor and WebKit's helper processes run beneath it. */
    webdriverPid: webdriver.pid,
    async stop() {
      await driver.quit().catch(() => {});
      killServers();
      process.removeListener('exit', killServers);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

/** Numbered lines of plain prose, cut to exactly `bytes` characters. */
export function proseText(bytes) {
  let out = '';
  for (let n = 1; out.length < bytes; n++) out += `${String(n).padStart(6, '0')} some ordinary prose on a line of its own\n`;
  return out.slice(0, bytes);
}

/**
 * Opens a file of the explorer's folder with a click on its row, as a user does, and waits until
 * the editor shows its first line (which starts with `firstLine`) and has the keyboard focus.
 */
export async function openFromExplorer(driver, name, firstLine) {
  const opened = await driver.executeAsyncScript(
    `
    const [name, firstLine, done] = arguments;
    const start = Date.now();
    const until = (test, then) => {
      if (Date.now() - start > 60000) return done('timeout');
      test() ? then() : setTimeout(() => until(test, then), 10);
    };
    const row = () => [...document.querySelectorAll('.file-tree-node-content.file')].find((r) => r.textContent.includes(name));
    until(() => row(), () => {
      row().click();
      until(() => document.querySelector('.monaco-editor .view-line')?.textContent.startsWith(firstLine), () => {
        document.querySelector('.monaco-editor textarea').focus();
        done('ready');
      });
    });
  `,
    name,
    firstLine,
  );
  if (opened !== 'ready') throw new Error(`${name} did not open: ${opened}`);
}

/** Starts the editor with one file, `docs/<name>` holding `text`, in the explorer's folder. */
export function startWithDocument(exe, name, text) {
  return startEditor({
    exe,
    prepare: (dir) => {
      const docs = join(dir, 'docs');
      mkdirSync(docs);
      writeFileSync(join(docs, name), text);
      return { openedFolder: docs };
    },
  });
}
