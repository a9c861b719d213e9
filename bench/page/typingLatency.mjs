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
import { resolve } from 'node:path';
import { median, openFromExplorer, percentile, proseText, startWithDocument } from './editorSession.mjs';

const exe = resolve(process.argv[2] ?? 'build-test/qorvex-editor');
const SIZE = Number(process.argv[3] ?? 1024 * 1024);
const TYPED = 'the quick brown fox jumps over the lazy dog';

const session = await startWithDocument(exe, 'medium.txt', proseText(SIZE));
try {
  await openFromExplorer(session.driver, 'medium.txt', '000001');
  await session.driver.executeScript(`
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
  `);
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
