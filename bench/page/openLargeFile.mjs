// How long the page takes from a click on a 10 MiB file in the explorer to the first painted
// line of its text: the read through the host, the tab, the editor's model and the first frame.
//
//   node bench/page/openLargeFile.mjs build-test/qorvex-editor [repetitions]

import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, startEditor } from './editorSession.mjs';

const exe = resolve(process.argv[2] ?? 'build-test/qorvex-editor');
const repetitions = Number(process.argv[3] ?? 5);
const SIZE = 10 * 1024 * 1024;

function largeText(bytes) {
  const line = (n) => `${String(n).padStart(6, '0')} the quick brown fox jumps over the lazy dog, again and again\n`;
  let text = '';
  for (let n = 1; text.length < bytes; n++) text += line(n);
  return text.slice(0, bytes);
}

const measured = await startEditor({
  exe,
  prepare: (dir) => {
    const docs = join(dir, 'docs');
    mkdirSync(docs);
    writeFileSync(join(docs, 'large.txt'), largeText(SIZE));
    return { openedFolder: docs };
  },
});
try {
  const times = [];
  for (let i = 0; i < repetitions; i++) {
    const ms = await measured.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const fail = (why) => done('error: ' + why);
      const start = Date.now();
      const until = (test, then) => {
        if (Date.now() - start > 60000) return fail('timeout');
        test() ? then() : setTimeout(() => until(test, then), 5);
      };
      const closeLarge = () => {
        const tab = [...document.querySelectorAll('.tab')].find((t) => t.textContent.includes('large.txt'));
        if (tab) tab.querySelector('.tab-close').click();
      };
      closeLarge();
      // The large-file question is the web view's own dialog; answer it at once.
      window.confirm = () => true;
      until(() => [...document.querySelectorAll('.file-tree-node-content.file')].some((row) => row.textContent.includes('large.txt')), () => {
        const row = [...document.querySelectorAll('.file-tree-node-content.file')].find((r) => r.textContent.includes('large.txt'));
        const t0 = performance.now();
        row.click();
        until(() => {
          const line = document.querySelector('.monaco-editor .view-line');
          return line !== null && line.textContent.startsWith('000001');
        }, () => requestAnimationFrame(() => done(performance.now() - t0)));
      });
    `);
    if (typeof ms !== 'number') throw new Error(String(ms));
    times.push(ms);
    console.log(`run ${i + 1}: ${ms.toFixed(0)} ms`);
  }
  console.log(`open 10 MiB file to first painted line: median ${median(times).toFixed(0)} ms over ${repetitions} runs`);
} finally {
  await measured.stop();
}
