// Carets on the real executable after the desktop's blink settings: like GTK's own fields, they
// stop blinking once the window has been left alone for the blink timeout, and the window stops
// drawing; the next key press brings the blinking back.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';

import { launchEditor, makeUserDirs, sleep, startDisplay, storedSession, until, writeSettings } from './harness.mjs';

const run = promisify(execFile);
const damageTool =
  process.env.QORVEX_WINDOW_DAMAGE ?? join(dirname(process.env.QORVEX_EDITOR ?? '.'), 'tests', 'e2e_window_damage');

// The editor's own smooth caret fades for ten seconds after the last input.
const EDITOR_CARET_FADES_MS = 10000;
const BLINK_TIMEOUT_S = 3;
// A blink time of one second: the caret changes every half second while it blinks.
const DESKTOP = `gtk-cursor-blink=true\ngtk-cursor-blink-time=1000\ngtk-cursor-blink-timeout=${BLINK_TIMEOUT_S}`;

describe('carets with the desktop blinking them', () => {
  let display;
  let editor;
  let windowId;
  const xdotool = (...args) => editor.xdotool(...args);
  const drawsIn = async (seconds) => {
    const { stdout } = await run(damageTool, [windowId, String(seconds)], {
      env: { ...process.env, DISPLAY: display.display },
    });
    return Number(stdout.trim());
  };

  before(async () => {
    display = await startDisplay();
    const dirs = makeUserDirs();
    mkdirSync(join(dirs.config, 'gtk-4.0'), { recursive: true });
    writeFileSync(join(dirs.config, 'gtk-4.0', 'settings.ini'), `[Settings]\n${DESKTOP}\n`);
    const file = join(dirs.root, 'notes.txt');
    writeFileSync(file, 'alpha\nbeta\n');
    writeSettings(dirs.config, { lastSession: storedSession(file), activeTabPath: file });
    editor = await launchEditor(display, dirs);
    windowId = await editor.windowId();
    await until(
      'the editor',
      () => editor.driver.executeScript(`return !!document.querySelector('.monaco-editor .view-line')`),
      20000,
    );
    await xdotool('windowfocus', '--sync', windowId);
  });

  after(async () => {
    await editor?.dispose();
    editor?.removeDirs();
    display?.stop();
  });

  it('stop drawing the window once the editor is left alone', async () => {
    const box = await until('the line "beta"', () =>
      editor.driver.executeScript(
        `const line = [...document.querySelectorAll('.monaco-editor .view-line')].find((e) => e.textContent === 'beta');
         if (!line) return false;
         const r = line.getBoundingClientRect();
         return { x: Math.round(r.x + 20), y: Math.round(r.y + r.height / 2) };`,
      ), 20000);
    await xdotool('mousemove', '--window', windowId, String(box.x), String(box.y));
    await xdotool('click', '1');
    await sleep(EDITOR_CARET_FADES_MS + BLINK_TIMEOUT_S * 1000 + 1000);
    assert.equal(await drawsIn(3), 0);
  });

  it('blink again at the next key press, and hold still after the timeout once more', async () => {
    await xdotool('key', 'ctrl+g');
    await until('the line number field', () =>
      editor.driver.executeScript(`return document.activeElement?.tagName === 'INPUT'`), 5000);
    // The field's own caret, blinking: the editor's caret is hidden while the field has the focus.
    assert.ok((await drawsIn(1.5)) >= 2);
    await sleep(BLINK_TIMEOUT_S * 1000);
    assert.equal(await drawsIn(3), 0);
    await xdotool('key', 'Escape');
  });
});
