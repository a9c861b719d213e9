// Files dragged onto the window from another application reach the page only
// as the framework's drag events.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchEditor, sleep, startDisplay, until } from './harness.mjs';

const DRAG_DROP_EVENT = 'qorvex://drag-drop';

describe('dragging files onto the window', () => {
  let display;
  let editor;
  let source;
  let files;
  const xdotool = (...args) => execFileSync('xdotool', args, { env: editor.env }).toString().trim();

  before(async () => {
    display = await startDisplay();
    editor = await launchEditor(display);
    await until('the page', async () => (await editor.driver.executeScript('return !!window.__qorvexIpc')) || undefined, 15000);
    files = ['a.txt', 'b c.md'].map((name) => join(editor.dirs.root, name));
    for (const file of files) writeFileSync(file, 'text');
    source = spawn(process.env.QORVEX_DRAG_SOURCE, files, { env: editor.env, stdio: 'ignore' });
    const sourceWindow = await until('the drag source', () => {
      try {
        return xdotool('search', '--onlyvisible', '--name', '^qorvex-drag-source$');
      } catch {
        return undefined;
      }
    }, 10000);
    // Side by side: the source at the left, the editor from x = 300.
    xdotool('windowmove', xdotool('search', '--onlyvisible', '--class', 'qorvex-editor').split('\n')[0], '300', '0');
    xdotool('windowmove', sourceWindow, '0', '0');
    await sleep(300);
  });

  after(async () => {
    source?.kill();
    await editor?.dispose();
    editor?.removeDirs();
    display?.stop();
  });

  // Drags from the source along `path` (screen points) and releases; answers what the page saw.
  async function drag(path) {
    await editor.driver.executeAsyncScript(
      `const [event, done] = arguments;
       window.__seen = [];
       window.__qorvexIpc.onEvent((name, payload) => window.__seen.push({ name, payload }));
       if (!window.__htmlDrops) {
         window.__htmlDrops = [];
         document.addEventListener('drop', (e) => window.__htmlDrops.push(e.dataTransfer.files.length), true);
       }
       window.__qorvexIpc.invoke('plugin:event|listen', { event }).then(done, done);`,
      DRAG_DROP_EVENT,
    );
    xdotool('mousemove', '100', '100');
    await sleep(100);
    xdotool('mousedown', '1');
    for (const [x, y] of [[120, 110], [150, 120], ...path]) {
      await sleep(120);
      xdotool('mousemove', String(x), String(y));
    }
    await sleep(150);
    xdotool('mouseup', '1');
    await sleep(700);
    return editor.driver.executeScript('return [window.__seen, window.__htmlDrops]');
  }

  it('tells the page of the drag entering with the paths, moving over, and the drop with the paths', async () => {
    const [seen, htmlDrops] = await drag([[400, 200], [500, 250], [520, 260]]);
    assert.ok(seen.every(({ name }) => name === DRAG_DROP_EVENT));
    const types = seen.map(({ payload }) => payload.type);
    assert.equal(types[0], 'enter');
    assert.equal(types.at(-1), 'drop');
    assert.ok(types.slice(1, -1).every((type) => type === 'over'), types.join());
    const enter = seen[0].payload;
    const drop = seen.at(-1).payload;
    assert.deepEqual(enter.paths, files);
    assert.deepEqual(drop.paths, files);
    // Positions are in the view's own coordinates: the editor sits 300 to the right.
    assert.deepEqual(drop.position, { x: 220, y: 260 });
    assert.deepEqual(htmlDrops, []);
  });

  it('tells the page the drag left when the files are taken elsewhere', async () => {
    const [seen] = await drag([[400, 200], [500, 250], [400, 200], [250, 150], [100, 100]]);
    const types = seen.map(({ payload }) => payload.type);
    assert.equal(types[0], 'enter');
    assert.equal(types.at(-1), 'leave');
    assert.ok(!types.includes('drop'));
    assert.deepEqual(seen.at(-1).payload, { type: 'leave' });
  });
});
