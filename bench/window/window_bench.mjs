// Whole-program measurements of the real editor under Xvfb:
//   node bench/window/window_bench.mjs BINARY [RUNS]
// BINARY must be a test build (automation on). Prints medians over RUNS starts.

import { readdirSync, readFileSync } from 'node:fs';

import { call, launchEditor, makeUserDirs, startDisplay, until } from '../../tests/e2e/harness.mjs';

const [binary, runsText = '5'] = process.argv.slice(2);
if (!binary) throw new Error('usage: window_bench.mjs BINARY [RUNS]');
process.env.QORVEX_EDITOR = binary;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

// Resident memory of a process and everything it started (the web processes), in MiB.
function treeRssMiB(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i += 1) {
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  }
  let kib = 0;
  const own = {};
  for (const pid of tree) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const rss = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
      const name = /Name:\s+(\S+)/.exec(status)?.[1] ?? '?';
      own[name] = (own[name] ?? 0) + rss / 1024;
      kib += rss;
    } catch {}
  }
  return { total: kib / 1024, byName: own };
}

const display = await startDisplay();
const results = { start: [], paint: [], editor: [], p50: [], p99: [], largest: [], rss: [], host: [], web: [] };
let largestName = '';
for (let run = 0; run < Number(runsText); run += 1) {
  const started = performance.now();
  const editor = await launchEditor(display, makeUserDirs());
  // Cold start: from launching the session until the page's first call of the host is answered.
  await until('the first answer', async () => {
    try {
      return (await call(editor.driver, 'rebuild_native_menu')).ok;
    } catch {
      return false;
    }
  }, 30000);
  results.start.push(performance.now() - started);

  // Inside the page, from its navigation: the first paint of anything, and the first frame with
  // the editor's lines (the untitled tab a start without a session opens).
  const [painted, editorShown] = await editor.driver.executeAsyncScript(`const done = arguments[0];
    const poll = () => {
      if (!document.querySelector('.monaco-editor .view-line')) return setTimeout(poll, 5);
      requestAnimationFrame(() => {
        const shown = performance.now();
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        done([paint ? paint.startTime : NaN, shown]);
      });
    };
    poll();`);
  results.paint.push(painted);
  results.editor.push(editorShown);

  // The page's clock ticks in whole milliseconds, so calls are timed ten at a time.
  const trips = await editor.driver.executeAsyncScript(`const done = arguments[0];
    (async () => {
      const times = [];
      for (let batch = 0; batch < 200; batch += 1) {
        const t = performance.now();
        for (let i = 0; i < 10; i += 1) await window.__qorvexIpc.invoke('rebuild_native_menu', {});
        times.push((performance.now() - t) / 10);
      }
      done(times);
    })();`);
  results.p50.push(median(trips));
  results.p99.push(percentile(trips, 0.99));

  const [name, fetchTimes] = await editor.driver.executeAsyncScript(`const done = arguments[0];
    (async () => {
      const linked = [...document.querySelectorAll('script[src], link[href]')].map(
        (element) => new URL(element.src || element.href).pathname);
      let largest = '/', size = 0;
      for (const path of new Set(['/index.html', ...linked])) {
        const bytes = (await (await fetch(path, { cache: 'no-store' })).arrayBuffer()).byteLength;
        if (bytes > size) { largest = path; size = bytes; }
      }
      const times = [];
      for (let i = 0; i < 20; i += 1) {
        const t = performance.now();
        await (await fetch(largest, { cache: 'no-store' })).arrayBuffer();
        times.push(performance.now() - t);
      }
      done([largest + ' (' + size + ' bytes)', times]);
    })();`);
  largestName = name;
  results.largest.push(median(fetchTimes));

  await new Promise((resolve) => setTimeout(resolve, 3000));  // the page idles
  const memory = treeRssMiB(editor.pid);
  results.rss.push(memory.total);
  results.host.push(memory.byName['qorvex-editor'] ?? 0);
  // The kernel keeps 15 characters of a process name.
  results.web.push(Object.entries(memory.byName).reduce((sum, [name, value]) => sum + (name.startsWith('WebKit') ? value : 0), 0));
  await editor.dispose();
  editor.removeDirs();
}
display.stop();

const ms = (value) => `${value.toFixed(2)} ms`;
const mib = (value) => `${value.toFixed(0)} MiB`;
console.log(`runs: ${runsText}`);
console.log(`cold start to the first answer of the host (via WebDriver): ${ms(median(results.start))}`);
console.log(`in the page, from navigation: first paint ${ms(median(results.paint))}, editor shown ${ms(median(results.editor))}`);
console.log(`round trip of rebuild_native_menu from the page (per call, in batches of ten): p50 ${ms(median(results.p50))}, p99 ${ms(median(results.p99))}`);
console.log(`fetching the largest asset ${largestName}: ${ms(median(results.largest))}`);
console.log(`resident memory, page idle: ${mib(median(results.rss))} (host ${mib(median(results.host))}, web and network processes ${mib(median(results.web))})`);
