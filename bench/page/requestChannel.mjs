// Reading a 10 MiB file through the request channel, seen from the page: the raw round trip of
// the bridge's message (host command, reply, hand-over to the page), and the whole call through
// the bridge's invoke.
//
//   node bench/page/requestChannel.mjs build-test/qorvex-editor [repetitions]

import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, startEditor } from './editorSession.mjs';

const exe = resolve(process.argv[2] ?? 'build-test/qorvex-editor');
const repetitions = Number(process.argv[3] ?? 5);
const SIZE = 10 * 1024 * 1024;

const line = (n) => `${String(n).padStart(6, '0')} the quick brown fox jumps over the lazy dog, again and again\n`;
let text = '';
for (let n = 1; text.length < SIZE; n++) text += line(n);

let path;
const measured = await startEditor({
  exe,
  prepare: (dir) => {
    const docs = join(dir, 'docs');
    mkdirSync(docs);
    path = join(docs, 'large.txt');
    writeFileSync(path, text.slice(0, SIZE));
    return { openedFolder: docs };
  },
});
try {
  await measured.driver.wait(() => measured.driver.executeScript('return !!window.__qorvexIpc'), 20000);
  const rows = { roundTrip: [], invoke: [] };
  for (let i = 0; i < repetitions; i++) {
    const result = await measured.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const path = arguments[0];
      (async () => {
        const message = JSON.stringify({ cmd: 'read_file_content', args: { path } });
        let t0 = performance.now();
        await window.webkit.messageHandlers.qorvex.postMessage(message);
        const roundTrip = performance.now() - t0;
        t0 = performance.now();
        const file = await window.__qorvexIpc.invoke('read_file_content', { path });
        const invoke = performance.now() - t0;
        if (file.content.length !== ${SIZE}) throw new Error('short answer');
        return { roundTrip, invoke };
      })().then(done, (error) => done({ error: String(error) }));
    `, path);
    if (result.error) throw new Error(result.error);
    for (const key of Object.keys(rows)) rows[key].push(result[key]);
    console.log(`run ${i + 1}: round trip ${result.roundTrip.toFixed(0)} ms, invoke ${result.invoke.toFixed(0)} ms`);
  }
  for (const [key, values] of Object.entries(rows)) console.log(`${key}: median ${median(values).toFixed(0)} ms`);
} finally {
  await measured.stop();
}
