// Calls over the window's request channel: only the program's own pages may
// call, an answer that comes after its page has gone reaches no other page, and
// a call that never answers cannot hold the closing window open.

import assert from 'node:assert/strict';
import { existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { call, editorPerTest, until } from './harness.mjs';

const appPage = 'qorvex://localhost/index.html';

const pageReady = (driver) =>
  until('the page', async () => (await driver.executeScript('return !!window.__qorvexIpc')) || undefined, 15000);

// Posts a call straight to the window's message handler, as any page the view shows can.
const postCall = (driver, cmd, args) =>
  driver.executeAsyncScript(
    `const [cmd, args, done] = arguments;
     const channel = window.webkit?.messageHandlers?.qorvex;
     if (!channel) return done({ channel: false });
     channel.postMessage(JSON.stringify({ cmd, args })).then(
       (reply) => done({ answered: reply }),
       (error) => done({ refused: String(error?.message ?? error) }));`,
    cmd,
    args,
  );

// Starts an open-file dialog from the page; its outcome lands in window.__dialog.
const startOpenDialog = (driver) =>
  driver.executeScript(
    `window.__dialog = 'waiting';
     window.__qorvexIpc.invoke('open_file_dialog').then(
       (value) => { window.__dialog = { value }; },
       (error) => { window.__dialog = { error }; });`,
  );

// The editor's window that `start` brings up, once it is shown.
async function newWindow(editor, start) {
  const before = new Set(await editor.visibleWindows());
  await start();
  return until('the dialog', async () => (await editor.visibleWindows()).find((id) => !before.has(id)), 10000);
}

const gone = (editor, window) =>
  until('the dialog to close', async () => !(await editor.visibleWindows()).includes(window), 10000);

describe('calls from the page', () => {
  const { launch } = editorPerTest();
  let server;
  let outside;

  before(async () => {
    server = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end('<!doctype html><title>elsewhere</title><p>another site</p>');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    outside = `http://127.0.0.1:${server.address().port}/page.html`;
  });

  after(() => server?.close());

  it('refuses a call from a page outside the program, and answers its own page again', async () => {
    const editor = await launch();
    await pageReady(editor.driver);
    for (const page of [outside, 'about:blank']) {
      await editor.driver.get(page);
      const written = join(editor.dirs.root, 'written.txt');
      assert.equal(await editor.driver.executeScript('return window.__qorvexIpc === undefined'), true, page);
      const answer = await postCall(editor.driver, 'write_file_content', { path: written, content: 'from outside' });
      assert.deepEqual(answer, { refused: 'not allowed' }, page);
      assert.equal(existsSync(written), false, page);
    }
    await editor.driver.get(appPage);
    await pageReady(editor.driver);
    assert.deepEqual(await call(editor.driver, 'rebuild_native_menu'), { ok: true, value: null });
  });

  it('drops the answer of a page that reloaded while waiting, and answers the new page its own', async () => {
    const editor = await launch();
    const mine = join(editor.dirs.root, 'mine.txt');
    writeFileSync(mine, 'the new page\'s file');
    const readMine = async () => (await call(editor.driver, 'read_file_content', { path: mine })).value?.content;
    await pageReady(editor.driver);
    const dialog = await newWindow(editor, () => startOpenDialog(editor.driver));
    await editor.driver.navigate().refresh();
    await pageReady(editor.driver);
    assert.equal(await readMine(), 'the new page\'s file');

    // The user cancels the dialog the old page asked for: its answer comes with no page to take it.
    await editor.askToClose(dialog);
    await gone(editor, dialog);
    assert.equal(await readMine(), 'the new page\'s file');
    // The old page's handler, had it run, would have written here: its `window` names the new page now.
    assert.equal(await editor.driver.executeScript('return window.__dialog ?? null'), null);
    assert.equal(editor.exited(), undefined);
  });

  it('closes while a call is still waiting for its answer', async () => {
    const editor = await launch();
    await pageReady(editor.driver);
    await newWindow(editor, () => startOpenDialog(editor.driver));
    // While its dialog is open, the page closes its window. The dialog would keep the call
    // waiting for minutes; the window does not wait that long.
    await editor.close();
    assert.equal(await editor.exitCode(), 0);
  });
});
