// Files that are no text in the real editor: an image opens read-only and Ctrl+S leaves its
// bytes alone; a named pipe is refused by the host with its reason. What the notifications
// say is the page tests' concern.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { call, editorPerTest, makeUserDirs, storedSession, until, writeSettings } from './harness.mjs';

/** The start of a PNG image and bytes enough to be one: zero bytes and bytes that are not UTF-8. */
function imageBytes() {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52];
  const body = Array.from({ length: 2546 }, (_, i) => (i * 151 + 7) % 256);
  return Buffer.from([...signature, ...body]);
}

describe('files that are no text', () => {
  const { launch, xdotool } = editorPerTest();

  it('an image opens read-only, and Ctrl+S then leaves its bytes as they were', async () => {
    const dirs = makeUserDirs();
    const image = join(dirs.root, 'logo.png');
    const bytes = imageBytes();
    writeFileSync(image, bytes);
    writeSettings(dirs.config, { lastSession: storedSession(image), activeTabPath: image });

    const editor = await launch(dirs);
    const page = (script) => editor.driver.executeScript(script);
    const firstLine = () => page(`return document.querySelector('.editor-panel .view-line')?.textContent ?? null`);
    await until('the image in the editor', async () => (await firstLine())?.startsWith('\u2030PNG') || undefined, 30000);
    const shown = await firstLine();
    await until('the editor to take the focus', async () => (await page(`return !!document.activeElement?.closest('.monaco-editor')`)) || undefined, 10000);
    // Notifications leave after a few seconds; every one shown from here on is kept.
    await page(`window.__shownToasts = [];
      new MutationObserver(() => {
        for (const m of document.querySelectorAll('.toast-message')) if (!window.__shownToasts.includes(m.textContent)) window.__shownToasts.push(m.textContent);
      }).observe(document.body, { childList: true, subtree: true, characterData: true });`);

    await xdotool('windowfocus', '--sync', await editor.windowId());
    await xdotool('key', '--delay', '50', 'x', 'Delete', 'ctrl+s');
    const refusal = 'Not saved: logo.png is read-only. Turn off Read-Only to save it.';
    await until('the refusal', async () => (await page('return window.__shownToasts')).includes(refusal) || undefined, 10000);
    assert.ok(readFileSync(image).equals(bytes), 'the image is unchanged on disk');
    assert.equal(await firstLine(), shown, 'typing changed nothing');
    assert.equal(await page(`return !!document.querySelector('.tab.active .dirty-indicator')`), false);
  });

  it('the host refuses to read a named pipe, saying why', async () => {
    const dirs = makeUserDirs();
    const pipe = join(dirs.root, 'pipe');
    execFileSync('mkfifo', [pipe]);
    const editor = await launch(dirs);
    const answer = await call(editor.driver, 'read_file_content', { path: pipe });
    assert.deepEqual(answer, { ok: false, error: 'Failed to read file: the path names a named pipe, not a regular file' });
  });
});
