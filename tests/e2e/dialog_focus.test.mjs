// The keyboard in the real window while a dialog shows: keys stay in the dialog, and once it
// closes typing goes into the text again.

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { editorPerTest, makeUserDirs, storedSession, until, writeSettings } from './harness.mjs';

describe('the keyboard focus around dialogs', () => {
  const { launch, xdotool, clickFound: click } = editorPerTest();

  /** Starts the editor on one file and waits until typing would go into its text. */
  async function startOn(name, text) {
    const dirs = makeUserDirs();
    const path = join(dirs.root, name);
    writeFileSync(path, text);
    writeSettings(dirs.config, { lastSession: storedSession(path), activeTabPath: path });
    const editor = await launch(dirs);
    const page = (script, ...args) => editor.driver.executeScript(script, ...args);
    await until('the restored text', async () => (await lines(page))?.[0] === text.split('\n')[0] || undefined, 30000);
    await until('the editor to take the focus', async () => (await editorHasFocus(page)) || undefined, 10000);
    const windowId = await editor.windowId();
    await xdotool('windowfocus', '--sync', windowId);
    return { editor, page, path, windowId };
  }

  const keys = (...names) => xdotool('key', '--delay', '60', ...names);
  const lines = (page) =>
    page(`const shown = [...document.querySelectorAll('.editor-panel .view-line')];
      if (shown.length === 0) return null;
      return shown.sort((a, b) => a.offsetTop - b.offsetTop).map((line) => line.textContent.replace(/\\u00a0/g, ' '));`);
  const editorHasFocus = (page) => page(`return !!document.activeElement?.closest('.monaco-editor')`);
  const focusInModal = (page) => page(`return !!document.activeElement?.closest('.modal')`);
  const isDirty = (page) => page(`return !!document.querySelector('.tab.active .dirty-indicator')`);

  const byText = (selector, text) =>
    `() => [...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => e.textContent.startsWith(${JSON.stringify(text)}))`;

  /** Opens a menu of the menu bar and picks one of its entries, with the pointer. */
  async function fromMenu(app, menu, entry) {
    await click(app, byText('.menu-item', menu));
    await until(`the ${menu} menu`, async () => (await app.page(`return !!(${byText('.menu-option', entry)})()`)) || undefined, 5000);
    await click(app, byText('.menu-option', entry));
  }

  it('Tab presses in Preferences stay in the dialog and leave the document unchanged', async () => {
    const text = 'first line\nsecond line\n';
    const app = await startOn('notes.txt', text);
    await fromMenu(app, 'View', 'Preferences...');
    await until('the Settings dialog', async () => (await focusInModal(app.page)) || undefined, 10000);
    assert.equal(await app.page(`return document.activeElement.closest('.settings-group')?.innerText.split('\\n')[0] ?? null`), 'Theme');

    // More presses than the dialog has controls, both ways round.
    for (let press = 0; press < 16; press++) {
      await keys('Tab');
      assert.ok(await focusInModal(app.page), `the focus is in the dialog after Tab ${press + 1}`);
    }
    for (let press = 0; press < 16; press++) {
      await keys('shift+Tab');
      assert.ok(await focusInModal(app.page), `the focus is in the dialog after Shift+Tab ${press + 1}`);
    }
    await keys('Escape');
    await until('the dialog to close', async () => (await app.page(`return !document.querySelector('.modal')`)) || undefined, 5000);

    assert.equal(await isDirty(app.page), false);
    assert.deepEqual((await lines(app.page)).slice(0, 2), ['first line', 'second line']);
    assert.equal(readFileSync(app.path, 'utf8'), text);
    await until('the editor to have the focus again', async () => (await editorHasFocus(app.page)) || undefined, 5000);
  });

  it('typing after Go to Line lands at the start of that line', async () => {
    const app = await startOn('three.txt', 'one\ntwo\nthree\n');
    // The menu's entry: inside the text, Ctrl+G is the editor's own quick go-to.
    await fromMenu(app, 'Edit', 'Go to Line...');
    await until('the Go to Line dialog', async () => (await focusInModal(app.page)) || undefined, 10000);
    await keys('2', 'Return');
    await until('the dialog to close', async () => (await app.page(`return !document.querySelector('.modal')`)) || undefined, 5000);
    await keys('a', 'b', 'c');
    await until('the typed text', async () => (await lines(app.page))?.[1] === 'abctwo' || undefined, 10000).catch(() => {});
    assert.deepEqual((await lines(app.page)).slice(0, 3), ['one', 'abctwo', 'three']);
  });
});
