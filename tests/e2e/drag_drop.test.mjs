// Files dragged onto the window from another application reach the page only
// as the framework's drag events.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchEditor, sleep, startDisplay, until } from './harness.mjs';

const DRAG_DROP_EVENT = 'qorvex://drag-drop';

describe('dragging files onto the window', () => {
  let display;
  let editor;
  const sources = [];
  let files;
  const xdotool = (...args) => execFileSync('xdotool', args, { env: editor.env }).toString().trim();

  before(async () => {
    display = await startDisplay();
    editor = await launchEditor(display);
    await until('the page', async () => (await editor.driver.executeScript('return !!window.__qorvexIpc')) || undefined, 15000);
    files = ['a.txt', 'b c.md'].map((name) => join(editor.dirs.root, name));
    for (const file of files) writeFileSync(file, 'text');
    // Side by side: the source at the left, the editor from x = 300.
    await place(xdotool('search', '--onlyvisible', '--class', 'qorvex-editor').split('\n')[0], 300, 0);
    await offer(files, 0);
  });

  after(async () => {
    for (const source of sources) source.kill();
    await editor?.dispose();
    editor?.removeDirs();
    display?.stop();
  });

  async function place(window, x, y) {
    xdotool('windowmove', window, String(x), String(y));
    await until('the window in place', () => xdotool('getwindowgeometry', window).includes(`Position: ${x},${y} `) || undefined, 5000);
  }

  // A window of another program offering `paths` for dragging, 200 by 200 at (0, y). The
  // shell adds `shellWord`'s path when given: a name of bytes no test string can carry.
  async function offer(paths, y, shellWord = '') {
    const source = spawn('sh', ['-c', `exec "$0" "$@" ${shellWord}`, process.env.QORVEX_DRAG_SOURCE, ...paths], {
      env: editor.env,
      stdio: 'ignore',
    });
    sources.push(source);
    const window = await until('the drag source', () => {
      try {
        return xdotool('search', '--onlyvisible', '--pid', String(source.pid));
      } catch {
        return undefined;
      }
    }, 10000);
    await place(window, 0, y);
  }

  // Drags from the source at `from` along `path` (screen points) and releases; answers what the page saw.
  async function drag(path, from = [100, 100]) {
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
    const [x, y] = from;
    xdotool('mousemove', String(x), String(y));
    await sleep(100);
    xdotool('mousedown', '1');
    for (const [toX, toY] of [[x + 20, y + 10], [x + 50, y + 20], ...path]) {
      await sleep(120);
      xdotool('mousemove', String(toX), String(toY));
    }
    await sleep(150);
    xdotool('mouseup', '1');
    // A drag ends with the drop, or with leaving when the files go elsewhere.
    await until('the end of the drag', async () => {
      const last = await editor.driver.executeScript('return window.__seen.at(-1)?.payload.type');
      return ['drop', 'leave'].includes(last) || undefined;
    }, 10000);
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

  it('hands the page file names that read as script as plain text, and runs none of them', async () => {
    const folder = join(editor.dirs.root, 'odd');
    mkdirSync(folder);
    const names = [
      // Read as script text, it would end the call, run its own, and start a call the rest completes.
      'q"]});window.__ran="quote";__qorvexIpc.__emit("x",{"paths":["',
      "it's \\ a `${window.__ran='template'}` name.txt",
      'line\u2028and\u2029paragraph.txt',
    ];
    for (const name of names) writeFileSync(join(folder, name), 'text');
    // Not UTF-8: the page gets the name with the byte replaced.
    writeFileSync(Buffer.concat([Buffer.from(join(folder, 'byte')), Buffer.from([0xff]), Buffer.from('.txt')]), 'text');
    await offer(names.map((name) => join(folder, name)), 400, `"$(printf '%s/byte\\377.txt' '${folder}')"`);
    const [seen] = await drag([[400, 450], [500, 450], [520, 460]], [100, 500]);
    const expected = [...names.map((name) => join(folder, name)), join(folder, 'byte\uFFFD.txt')];
    assert.deepEqual(seen[0].payload.paths, expected);
    assert.deepEqual(seen.at(-1).payload.paths, expected);
    assert.equal(await editor.driver.executeScript('return window.__ran ?? null'), null);
  });
});
