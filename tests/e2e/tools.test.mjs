// The command palette's tools, Go to Line and the Settings dialog on the real editor.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { call, launchEditor, makeUserDirs, readSettings, sleep, startDisplay, storedSession, until, writeSettings } from './harness.mjs';

const require = createRequire(new URL('../../ui/package.json', import.meta.url));
const { By } = require('selenium-webdriver');
const run = promisify(execFile);

/** A settings file that reopens `paths` at start-up, the first one active. */
const reopening = (dirs, paths) =>
  writeSettings(dirs.config, { lastSession: storedSession(...paths), activeTabPath: paths[0] ?? null });

describe('dialogs and text tools', () => {
  let display;
  const editors = [];
  const folders = [];
  const userDirs = () => {
    const dirs = makeUserDirs();
    folders.push(dirs.root);
    return dirs;
  };

  before(async () => {
    display = await startDisplay();
  });

  // One editor window at a time, so that key presses reach the one under test.
  async function closeEditors() {
    for (const editor of editors.splice(0)) await editor.dispose();
  }

  after(async () => {
    await closeEditors();
    for (const folder of folders) rmSync(folder, { recursive: true, force: true });
    display?.stop();
  });

  async function start(dirs) {
    await closeEditors();
    const editor = await launchEditor(display, dirs);
    editors.push(editor);
    const { driver } = editor;
    await until('the editor panel', async () => (await driver.findElements(By.css('.app .monaco-editor'))).length > 0 || undefined, 30000);
    // Once only: the window taking the focus gives it back to the element that last had it.
    await focusWindow();
    return editor;
  }

  /** Starts the editor with `path` reopened as the active tab. */
  async function startWith(dirs, path) {
    reopening(dirs, [path]);
    const editor = await start(dirs);
    const name = path.split('/').pop();
    const activeTab = () => script(editor.driver, "return document.querySelector('.tab.active .tab-name')?.textContent");
    await until(`${name} as the active tab`, async () => (await activeTab()) === name || undefined, 10000);
    return editor;
  }

  // Key presses go through the X server to the focused window, as a user's do.
  const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: display.display } });
  async function focusWindow() {
    const { stdout } = await xdotool('search', '--onlyvisible', '--class', 'qorvex-editor');
    await xdotool('windowfocus', '--sync', stdout.split('\n')[0]);
  }
  const keys = (...combinations) => xdotool('key', '--delay', '50', ...combinations);
  const type = (text) => xdotool('type', '--delay', '30', text);
  const script = (driver, body, ...args) => driver.executeScript(body, ...args);
  const click = (driver, element) => script(driver, 'arguments[0].click()', element);
  const present = async (driver, css) => (await driver.findElements(By.css(css))).length > 0 || undefined;

  async function fromViewMenu(driver, entry) {
    await click(driver, await driver.findElement(By.xpath("//div[contains(@class,'menu-item') and starts-with(normalize-space(.),'View')]")));
    await click(driver, await driver.findElement(By.xpath(`//*[contains(@class,'menu-option')][normalize-space(.)='${entry}']`)));
  }

  /**
   * Gives the focus to the element and waits until it stays there: the editor takes the focus
   * back, and may be built anew, while its first document comes up.
   */
  async function focusSteadily(driver, css) {
    const focus = () => script(driver, 'const e = document.querySelector(arguments[0]); e?.focus(); return !!e && document.activeElement === e', css);
    const stillThere = () => script(driver, 'return document.activeElement === document.querySelector(arguments[0])', css);
    await until(`a steady focus on ${css}`, async () => ((await focus()) && (await sleep(500), await stillThere())) || undefined, 10000);
  }

  const focusOutsideEditor = (driver) => focusSteadily(driver, '.tab-new');

  const waitForFile = (path, content) =>
    until(`${path} to hold the expected text`, () => readFileSync(path, 'utf8') === content || undefined, 10000).catch(() =>
      assert.equal(readFileSync(path, 'utf8'), content),
    );

  it('Format JSON from Ctrl+Shift+P rewrites the document, and Ctrl+Z restores it', async () => {
    const dirs = userDirs();
    const file = join(dirs.root, 'data.json');
    const original = '{"b":1,"a":[true,null]}';
    writeFileSync(file, original);
    const { driver } = await startWith(dirs, file);

    await keys('ctrl+shift+p');
    await until('the palette', () => present(driver, '.command-palette-input'), 5000);
    await type('format json');
    await keys('Return');
    await until('the success notification', () => present(driver, '.toast-success'), 5000);
    assert.match(await driver.findElement(By.css('.toast-success')).getText(), /JSON formatted successfully/);

    await keys('ctrl+s');
    await waitForFile(file, '{\n  "b": 1,\n  "a": [\n    true,\n    null\n  ]\n}');

    await focusSteadily(driver, '.monaco-editor textarea');
    await keys('ctrl+z', 'ctrl+s');
    await waitForFile(file, original);
  });

  it('Go to Line moves the caret to the line asked for', async () => {
    const dirs = userDirs();
    const file = join(dirs.root, 'long.txt');
    writeFileSync(file, Array.from({ length: 120 }, (_, i) => `line ${i + 1}`).join('\n'));
    const { driver } = await startWith(dirs, file);

    // From outside the editor, which keeps Ctrl+G for its own quick go-to.
    await focusOutsideEditor(driver);
    await keys('ctrl+g');
    await until('the Go to Line dialog', () => present(driver, '.modal-input'), 5000);
    await type('120');
    await keys('Return');

    // The editor marks the caret's line number; read in one step, as it redraws the margin often.
    const caretLines = () =>
      script(driver, "return [...document.querySelectorAll('.monaco-editor .line-numbers.active-line-number')].map((n) => n.textContent)");
    await until('the caret on line 120', async () => (await caretLines()).join() === '120' || undefined, 5000);
    assert.match(await driver.findElement(By.css('.status-bar')).getText(), /Ln 120, Col 1/);
    assert.equal((await driver.findElements(By.css('.modal-overlay'))).length, 0);
  });

  it('a setting saved in the Settings dialog is still set after a restart', async () => {
    const dirs = userDirs();
    reopening(dirs, []);
    const first = await start(dirs);

    const openSettings = async (driver) => {
      await fromViewMenu(driver, 'Preferences...');
      return driver.findElement(By.id('settings-font-family'));
    };

    const font = await openSettings(first.driver);
    await script(first.driver, "arguments[0].value = 'Fira Code'; arguments[0].dispatchEvent(new Event('change', { bubbles: true }))", font);
    await click(first.driver, await first.driver.findElement(By.xpath("//button[normalize-space(.)='Save']")));
    await until('the stored font', () => readSettings(dirs.config).fontFamily === 'Fira Code' || undefined, 5000);
    await first.close();
    assert.equal(await first.exitCode(), 0);

    const second = await start(dirs);
    assert.equal((await call(second.driver, 'read_settings')).value.fontFamily, 'Fira Code');
    const reopened = await openSettings(second.driver);
    assert.equal(await script(second.driver, 'return arguments[0].value', reopened), 'Fira Code');
  });

  it('recording Ctrl+W keeps an unsaved tab open, and the saved shortcut is the one that works', async () => {
    const dirs = userDirs();
    reopening(dirs, []);
    const { driver } = await start(dirs);
    const tabCount = async () => (await driver.findElements(By.css('.tab'))).length;
    await focusSteadily(driver, '.monaco-editor textarea');
    await type('unsaved words');
    // Every typed key must have reached the editor before the focus moves on.
    const shownText = () => script(driver, "return document.querySelector('.monaco-editor .view-lines').textContent.replace(/\\u00a0/g, ' ')");
    await until('the typed text', async () => (await shownText()) === 'unsaved words' || undefined, 5000);
    assert.ok(await present(driver, '.tab.active .dirty-indicator'));

    await fromViewMenu(driver, 'Keyboard Shortcuts...');
    const goToLineField = '.keybinding-input[aria-label="Go to Line"]';
    await focusSteadily(driver, goToLineField);
    const goToLine = await driver.findElement(By.css(goToLineField));
    await until('the recording row', async () => (await goToLine.getAttribute('value')) === 'Press keys...' || undefined, 5000);
    await keys('ctrl+w');
    await until('the recorded combination', async () => (await goToLine.getAttribute('value')) === 'Cmd+W' || undefined, 5000);
    assert.equal(await tabCount(), 1);
    await click(driver, await driver.findElement(By.css('.keybinding-modal .modal-button-primary')));
    await until('the stored shortcut', () => readSettings(dirs.config).keybindings.goToLine === 'Cmd+W' || undefined, 5000);

    await focusOutsideEditor(driver);
    await keys('ctrl+w');
    await until('the Go to Line dialog', () => present(driver, '.modal-input'), 5000);
    assert.equal(await tabCount(), 1);
    assert.ok(await present(driver, '.tab.active .dirty-indicator'));
  });
});
