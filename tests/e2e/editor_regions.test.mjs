// The regions around the editor on the real executable: the explorer restored
// from the settings file, tabs opened from it, renamed and reordered, and the
// status bar following what is typed.

import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchEditor, makeUserDirs, sleep, startDisplay, until, writeSettings } from './harness.mjs';

const require = createRequire(new URL('../../ui/package.json', import.meta.url));
const { By } = require('selenium-webdriver');

describe('the regions around the editor', () => {
  let display;
  let editor;
  let driver;
  let workspace;
  let windowId;

  // Real input through the X server, as a user gives it; WebDriver's own input is not available here.
  const xdotool = (...args) => editor.xdotool(...args);

  async function pointAt(element) {
    const { x, y, width, height } = await driver.executeScript(
      'const r = arguments[0].getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };',
      element,
    );
    return [Math.round(x + width / 2), Math.round(y + height / 2)];
  }

  async function click(element, count = 1) {
    const [x, y] = await pointAt(element);
    await xdotool('mousemove', '--window', windowId, String(x), String(y));
    await xdotool('click', '--repeat', String(count), '--delay', '80', '1');
  }

  async function type(text) {
    await xdotool('windowfocus', '--sync', windowId).catch(() => {});
    await xdotool('type', '--delay', '20', text);
  }

  async function drag(from, to) {
    const [x1, y1] = await pointAt(from);
    const [x2, y2] = await pointAt(to);
    await xdotool('mousemove', '--window', windowId, String(x1), String(y1));
    await xdotool('mousedown', '1');
    for (let step = 1; step <= 10; step += 1) {
      const x = Math.round(x1 + ((x2 - x1) * step) / 10);
      await xdotool('mousemove', '--window', windowId, String(x), String(y2));
      await sleep(50);
    }
    await sleep(200);
    await xdotool('mouseup', '1');
  }

  const texts = (css) =>
    driver.executeScript(`return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)`, css);

  function waitForTexts(what, css, expected, timeoutMs = 15000) {
    return until(
      what,
      async () => {
        const found = await texts(css);
        return JSON.stringify(found) === JSON.stringify(expected) || undefined;
      },
      timeoutMs,
    ).catch(async (error) => {
      assert.deepEqual(await texts(css), expected, error.message);
    });
  }

  const findByText = (css, text) =>
    until(
      `${css} "${text}"`,
      () =>
        driver.executeScript(
          `return [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.includes(arguments[1])) ?? false`,
          css,
          text,
        ),
      5000,
    );
  const row = (name) => findByText('.file-tree-node-content', name);
  const tab = (title) => findByText('.tab', title);

  before(async () => {
    display = await startDisplay();
    const dirs = makeUserDirs();
    workspace = join(dirs.root, 'workspace');
    mkdirSync(join(workspace, 'docs'), { recursive: true });
    writeFileSync(join(workspace, 'docs', 'guide.md'), '# Guide\n');
    writeFileSync(join(workspace, 'notes.txt'), 'one two\n');
    writeFileSync(join(workspace, 'b.txt'), 'bee\n');
    writeFileSync(join(workspace, '.hidden'), 'not listed\n');
    writeSettings(dirs.config, { openedFolder: workspace, sidebarWidth: 320 });
    editor = await launchEditor(display, dirs);
    driver = editor.driver;
    windowId = await editor.windowId();
  });

  after(async () => {
    await editor?.dispose();
    editor?.removeDirs();
    display?.stop();
  });

  it('comes back with the folder stored in the settings, at the stored width', async () => {
    await waitForTexts('the restored tree', '.file-tree-node-name', ['docs', 'b.txt', 'notes.txt']);
    assert.deepEqual(await texts('.file-tree-root-name'), ['📁 workspace']);
    const width = await driver.executeScript(`return document.querySelector('.file-explorer').style.width`);
    assert.equal(width, '320px');
  });

  it('expands a folder one level deeper', async () => {
    await click(await row('docs'));
    await waitForTexts('the folder entries', '.file-tree-node-name', ['docs', 'guide.md', 'b.txt', 'notes.txt']);
    assert.equal(await (await row('guide.md')).getCssValue('padding-left'), '24px');
  });

  it('opens a clicked file in a tab and describes it in the status bar', async () => {
    await click(await row('notes.txt'));
    await waitForTexts('the new tab', '.tab .tab-name', ['Untitled-1', 'notes.txt']);
    await waitForTexts('the counts', '.status-item[title="Character and Word Count"]', ['8 chars, 2 words']);
    assert.deepEqual(await texts('.status-item[title="Line and Column"]'), ['Ln 1, Col 1']);
  });

  it('follows typing in the status bar', async () => {
    const lines = await until(
      'the editor',
      async () => (await driver.findElements(By.css('.monaco-editor .view-lines')))[0],
      15000,
    );
    await click(lines);
    await xdotool('key', 'ctrl+Home');
    await type('three four ');
    await waitForTexts('the new counts', '.status-item[title="Character and Word Count"]', ['19 chars, 4 words']);
    await waitForTexts('the caret', '.status-item[title="Line and Column"]', ['Ln 1, Col 12']);
  });

  it('renames a tab in place, and the file with it', async () => {
    await click(await row('b.txt'));
    await waitForTexts('the second tab', '.tab .tab-name', ['Untitled-1', '●notes.txt', 'b.txt']);
    // Past the double-click time since the click on the row, so that the two clicks pair up.
    await sleep(600);
    await click(await tab('b.txt'), 2);
    await until('the rename input', async () => (await driver.findElements(By.css('.tab-rename-input')))[0], 5000);
    await type('c.txt');
    await xdotool('key', 'Return');
    await waitForTexts('the renamed tab', '.tab .tab-name', ['Untitled-1', '●notes.txt', 'c.txt']);
    await until('the renamed file', () => existsSync(join(workspace, 'c.txt')) || undefined, 5000);
    assert.equal(existsSync(join(workspace, 'b.txt')), false);
    assert.equal(readFileSync(join(workspace, 'c.txt'), 'utf8'), 'bee\n');
  });

  it('reorders tabs by dragging one over another', async () => {
    await drag(await tab('notes.txt'), await tab('c.txt'));
    await waitForTexts('the new order', '.tab .tab-name', ['Untitled-1', 'c.txt', '●notes.txt']);
  });
});
