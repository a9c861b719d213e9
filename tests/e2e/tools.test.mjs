// The command palette's tools, Go to Line, the Settings and Keyboard Shortcuts dialogs and the
// code checks on the real editor.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { decodePng } from './png.mjs';
import { call, keepPainting, launchEditor, makeUserDirs, readSettings, sleep, startDisplay, storedSession, until, writeSettings } from './harness.mjs';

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

  /** What the editor shows, spaces as typed. */
  const shownText = (driver) =>
    script(driver, "return document.querySelector('.monaco-editor .view-lines').textContent.replace(/\\u00a0/g, ' ')");

  it('a letter alone is refused as a shortcut, stored or recorded, and still types into the editor, as Enter still breaks lines', async () => {
    const dirs = userDirs();
    writeSettings(dirs.config, { keybindings: { wordWrap: 'Q', save: 'Enter' } });
    const { driver } = await start(dirs);

    await fromViewMenu(driver, 'Keyboard Shortcuts...');
    const field = '.keybinding-input[aria-label="Toggle Word Wrap"]';
    assert.equal(await script(driver, 'return document.querySelector(arguments[0]).value', field), 'Alt+Z');
    await focusSteadily(driver, field);
    await keys('q');
    await until('the hint', () => present(driver, '.keybinding-hint'), 5000);
    assert.equal(await script(driver, "return document.querySelector('.keybinding-hint').textContent"), 'Q types text: hold Ctrl, Cmd or Alt with it.');
    assert.equal(await script(driver, 'return document.querySelector(arguments[0]).value', field), 'Press keys...');
    await keys('alt+q');
    await until('the recorded combination', async () => (await script(driver, 'return document.querySelector(arguments[0]).value', field)) === 'Alt+Q' || undefined, 5000);
    await click(driver, await driver.findElement(By.css('.keybinding-modal .modal-button-primary')));
    await until('the stored shortcut', () => readSettings(dirs.config).keybindings.wordWrap === 'Alt+Q' || undefined, 5000);

    const shownLines = () => script(driver, "return [...document.querySelectorAll('.monaco-editor .view-line')].map((l) => l.textContent.replace(/\\u00a0/g, ' '))");
    await focusSteadily(driver, '.monaco-editor textarea');
    await keys('Return');
    await type('quiet q');
    await until('the typed lines', async () => JSON.stringify(await shownLines()) === '["","quiet q"]' || undefined, 5000).catch(async () =>
      assert.deepEqual(await shownLines(), ['', 'quiet q']),
    );
    assert.equal(readSettings(dirs.config).wordWrap, false);
    await keys('alt+q');
    await until('word wrap from the recorded shortcut', () => readSettings(dirs.config).wordWrap === true || undefined, 5000);
    assert.equal(await shownText(driver), 'quiet q');
  });

  it('column selection unticked in the Settings dialog stays off after a restart', async () => {
    const dirs = userDirs();
    const file = join(dirs.root, 'two-lines.txt');
    writeFileSync(file, 'ab\ncd');
    writeSettings(dirs.config, { lastSession: storedSession(file), activeTabPath: file, enableColumnSelection: true });
    const checkbox = "//label[contains(@class,'settings-checkbox')][contains(.,'Enable Column Selection')]/input";

    /** Selects one character right and one line down from the top; the carets show the kind of selection. */
    async function caretsOfASelectionDown(driver) {
      await until('the two lines', async () => (await script(driver, "return document.querySelectorAll('.monaco-editor .view-line').length")) === 2 || undefined, 10000);
      await focusSteadily(driver, '.monaco-editor textarea');
      await keys('ctrl+Home', 'shift+Right', 'shift+Down');
      // Either kind of selection reaches both lines; the carets are drawn in the same frame.
      const selectedLines = () =>
        script(driver, "return new Set([...document.querySelectorAll('.monaco-editor .selected-text')].map((s) => s.parentElement.style.top)).size");
      await until('the selection on both lines', async () => (await selectedLines()) === 2 || undefined, 5000);
      return script(driver, "return document.querySelectorAll('.monaco-editor .cursors-layer .cursor').length");
    }

    const first = await start(dirs);
    assert.equal(await caretsOfASelectionDown(first.driver), 2, 'a column selection has a caret on each line');
    await fromViewMenu(first.driver, 'Preferences...');
    const box = await first.driver.findElement(By.xpath(checkbox));
    assert.equal(await script(first.driver, 'return arguments[0].checked', box), true);
    await click(first.driver, box);
    await click(first.driver, await first.driver.findElement(By.xpath("//button[normalize-space(.)='Save']")));
    await until('the stored choice', () => readSettings(dirs.config).enableColumnSelection === false || undefined, 5000);
    await first.close();
    assert.equal(await first.exitCode(), 0);

    const second = await start(dirs);
    assert.equal((await call(second.driver, 'read_settings')).value.enableColumnSelection, false);
    assert.equal(await caretsOfASelectionDown(second.driver), 1, 'an ordinary selection has one caret');
    await fromViewMenu(second.driver, 'Preferences...');
    assert.equal(await script(second.driver, 'return arguments[0].checked', await second.driver.findElement(By.xpath(checkbox))), false);
  });

  it('the Settings dialog in the dark theme draws its drop-downs and the zoom buttons in the theme colours', async (t) => {
    const dirs = userDirs();
    reopening(dirs, []);
    const { driver } = await start(dirs);
    await fromViewMenu(driver, 'Preferences...');
    await until('the dialog', () => present(driver, '.settings-modal'), 5000);
    await sleep(500); // the tab content fades in
    t.after(await keepPainting(driver));

    // For a person to look at: the whole window, as the user sees it; kept where
    // $QORVEX_E2E_SCREENSHOTS names a folder, else removed with the test's files.
    const shots = process.env.QORVEX_E2E_SCREENSHOTS ?? join(dirs.root, 'screenshots');
    mkdirSync(shots, { recursive: true });
    writeFileSync(join(shots, 'settings-dark.png'), Buffer.from(await driver.takeScreenshot(), 'base64'));
    t.diagnostic(`screenshot: ${join(shots, 'settings-dark.png')}`);

    const luminance = ([r, g, b]) => 0.2126 * r + 0.7152 * g + 0.0722 * b;
    /** The darkest and the lightest pixel inside an element, by luminance. */
    async function extremes(element) {
      const image = decodePng(Buffer.from(await element.takeScreenshot(), 'base64'));
      let [dark, light] = [255, 0];
      for (let y = 2; y < image.height - 2; y += 1) {
        for (let x = 2; x < image.width - 2; x += 1) {
          const value = luminance(image.pixel(x, y));
          dark = Math.min(dark, value);
          light = Math.max(light, value);
        }
      }
      return { dark, light };
    }

    for (const id of ['settings-theme', 'settings-editor-theme', 'settings-font-family']) {
      const select = await driver.findElement(By.id(id));
      const { dark, light } = await extremes(select);
      // The field is #1e1e1e and its text #cccccc: dark ground, light letters.
      assert.ok(dark < 40, `${id}: its ground is dark (darkest ${dark})`);
      assert.ok(light > 150, `${id}: its text is light (lightest ${light})`);
      assert.equal(await select.getCssValue('background-color'), 'rgb(30, 30, 30)');
      assert.equal(await select.getCssValue('color'), 'rgb(204, 204, 204)');
    }
    await click(driver, await driver.findElement(By.css('.modal-close')));

    // The status bar shows with a tab open; its zoom buttons sit on the bar's own colours.
    await click(driver, await driver.findElement(By.css('.tab-new')));
    await until('the status bar', () => present(driver, '.status-zoom-btn'), 5000);
    for (const button of await driver.findElements(By.css('.status-zoom-btn'))) {
      const { light } = await extremes(button);
      assert.ok(light < 230, `a zoom button is no white square (lightest ${light})`);
      assert.equal(await button.getCssValue('color'), 'rgb(204, 204, 204)');
    }
  });

  it('marks a type error in a TypeScript file, but not its imports of files the editor does not hold', async () => {
    const dirs = userDirs();
    const file = join(dirs.root, 'main.ts');
    const lines = ["import { helper } from './helper';", "import type { Shape } from '../shapes/shape';", "const count: number = 'three';", 'helper(count);'];
    writeFileSync(file, lines.join('\n'));
    const { driver } = await startWith(dirs, file);

    // The editor underlines each marked range in the overlay of its line; lines and overlays share their top.
    const markedLines = () =>
      script(
        driver,
        `const lineAt = new Map([...document.querySelectorAll('.monaco-editor .view-line')].map((l) => [l.style.top, l.textContent.replace(/\\u00a0/g, ' ')]));
         return [...new Set([...document.querySelectorAll('.monaco-editor .squiggly-error')].map((s) => lineAt.get(s.parentElement.style.top)))];`,
      );
    await until('the type error to be marked', async () => (await markedLines()).length > 0 || undefined, 30000);
    await sleep(1000); // one check reports all its findings together; give a late one the chance to show
    assert.deepEqual(await markedLines(), ["const count: number = 'three';"]);
  });
});
