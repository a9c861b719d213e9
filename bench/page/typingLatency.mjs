// Key-to-paint latency while typing into a 1 MiB file: from each key press reaching the page to
// the end of the first frame that shows the changed text. Keys come from outside (xdotool),
// the way a user's keys arrive.
//
//   node bench/page/typingLatency.mjs build-test/qorvex-editor

import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, percentile, startEditor } from './editorSession.mjs';

const exe = resolve(process.argv[2] ?? 'build-test/qorvex-editor');
const SIZE = 1024 * 1024;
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
          requestAnimationFrame(() => setTimeout(() => latencies.push(performance.now() - since), 0));
        }).observe(document.querySelector('.monaco-editor .view-lines'), { subtree: true, childList: true, characterData: true });
        done('ready');
      });
    });
  `);
  if (opened !== 'ready') throw new Error(String(opened));
  execFileSync('xdotool', ['type', '--delay', '150', TYPED], { env: session.env });
  await new Promise((r) => setTimeout(r, 5000));
  const latencies = await session.driver.executeScript('return window.__latencies');
  const typed = await session.driver.executeScript(
    "return document.querySelector('.monaco-editor .view-line').textContent.replace(/\\u00a0/g, ' ')",
  );
  console.log(latencies.map((l) => l.toFixed(0)).join(' '));
  if (!typed.startsWith(TYPED)) throw new Error(`the keys did not arrive: ${typed.slice(0, 60)}`);
  console.log(
    `typing into a 1 MiB file, ${latencies.length} keys: median ${median(latencies).toFixed(1)} ms, ` +
      `p95 ${percentile(latencies, 95).toFixed(1)} ms, max ${Math.max(...latencies).toFixed(1)} ms`,
  );
} finally {
  await session.stop();
}
