// The page's own view of a start of the real editor under Xvfb, through WebKitWebDriver:
//   node bench/window/window_bench.mjs BINARY [RUNS]
// BINARY must be a test build (automation on). Prints medians over RUNS starts. Start-up, memory
// and typing as a user sees them, next to a native editor, are measured from outside by
// bench/side_by_side/run.

import { call, launchEditor, makeUserDirs, startDisplay, until } from '../../tests/e2e/harness.mjs';

const [binary, runsText = '5'] = process.argv.slice(2);
if (!binary) throw new Error('usage: window_bench.mjs BINARY [RUNS]');
process.env.QORVEX_EDITOR = binary;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

const display = await startDisplay();
const results = { paint: [], editor: [], p50: [], p99: [], largest: [] };
let largestName = '';
for (let run = 0; run < Number(runsText); run += 1) {
  const editor = await launchEditor(display, makeUserDirs());
  await until('the first answer', async () => {
    try {
      return (await call(editor.driver, 'rebuild_native_menu')).ok;
    } catch {
      return false;
    }
  }, 30000);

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

  await editor.dispose();
  editor.removeDirs();
}
display.stop();

const ms = (value) => `${value.toFixed(2)} ms`;
console.log(`runs: ${runsText}`);
console.log(`in the page, from navigation: first paint ${ms(median(results.paint))}, editor shown ${ms(median(results.editor))}`);
console.log(`round trip of rebuild_native_menu from the page (per call, in batches of ten): p50 ${ms(median(results.p50))}, p99 ${ms(median(results.p99))}`);
console.log(`fetching the largest asset ${largestName}: ${ms(median(results.largest))}`);
