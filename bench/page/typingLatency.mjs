// Key-to-paint latency while typing into a 1 MiB file, from the moment the page sees each key
// press (the first listener of the window, before the editor's own):
// - to the editor's frame: the editor has rewritten its lines, in the animation frame that is
//   painted next;
// - to the next frame: one animation frame later, which also holds the work queued behind the
//   paint (the status bar's counts).
// Keys come from outside (xdotool), the way a user's keys arrive, one at a time once the previous
// one has painted.
//
//   node bench/page/typingLatency.mjs build-test/qorvex-editor [bytes, 1 MiB by default]

import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, percentile, startEditor } from './editorSession.mjs';

const exe = resolve(process.argv[2] ?? 'build-test/qorvex-editor');
const SIZE = Number(process.argv[3] ?? 1024 * 1024);
const TYPED = 'the quick brown fox jumps over the lazy dog';

function text(bytes) {
  let out = '';
  for (let n = 1; out.length < bytes; n++) out += `${String(n).padStart(6, '0')} some ordinary prose on a line of its own\n`;
  return out.slice(0, bytes);
}

const session = await startEditor({
  exe,
  prepare: (dir) => {
    const docs = join(dir, 'docs');
    mkdirSync(docs);
    writeFileSync(join(docs, 'medium.txt'), text(SIZE));
    return { openedFolder: docs };
  },
});
try {
  const opened = await session.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const start = Date.now();
    const until = (test, then) => {
      if (Date.now() - start > 30000) return done('timeout');
      test() ? then() : setTimeout(() => until(test, then), 10);
    };
    const row = () => [...document.querySelectorAll('.file-tree-node-content.file')].find((r) => r.textContent.includes('medium.txt'));
    until(() => row(), () => {
      row().click();
      until(() => document.querySelector('.monaco-editor .view-line')?.textContent.startsWith('000001'), () => {
        document.querySelector('.monaco-editor textarea').focus();
        const latencies = (window.__latencies = []);
        let pressed = null;
        window.addEventListener('keydown', () => (pressed = performance.now()), true);
        new MutationObserver(() => {
          if (pressed === null) return;
          const since = pressed;
          pressed = null;
          const rendered = performance.now() - since;
          requestAnimationFrame(() => latencies.push([rendered, performance.now() - since]));
        }).observe(document.querySelector('.monaco-editor .view-lines'), { subtree: true, childList: true, characterData: true });
        done('ready');
      });
    });
  `);
  if (opened !== 'ready') throw new Error(String(opened));
  for (const [index, key] of [...TYPED].entries()) {
    execFileSync('xdotool', ['type', key], { env: session.env });
    const end = Date.now() + 10000;
    while ((await session.driver.executeScript('return window.__latencies.length')) <= index) {
      if (Date.now() > end) throw new Error(`key ${index + 1} never painted`);
    }
  }
  const latencies = await session.driver.executeScript('return window.__latencies');
  const typed = await session.driver.executeScript(
    "return document.querySelector('.monaco-editor .view-line').textContent.replace(/\\u00a0/g, ' ')",
  );
  if (!typed.startsWith(TYPED)) throw new Error(`the keys did not arrive: ${typed.slice(0, 60)}`);
  const report = (name, values) =>
    `${name}: median ${median(values).toFixed(0)} ms, p95 ${percentile(values, 95).toFixed(0)} ms, max ${Math.max(...values).toFixed(0)} ms`;
  console.log(`typing into a ${SIZE}-byte file, ${latencies.length} keys`);
  console.log(`  ${report('to the editor\'s frame', latencies.map(([rendered]) => rendered))}`);
  console.log(`  ${report('to the next frame', latencies.map(([, next]) => next))}`);
} finally {
  await session.stop();
}
