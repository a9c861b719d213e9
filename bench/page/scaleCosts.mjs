// Costs that should stay flat as the work grows, each measured in a fresh editor of its own:
//
//   explorer   a folder of 20,000 files opened at start: the tree's first rows painted (from the
//              page's navigation) and the PSS of the editor's whole process tree 10 s later,
//              against the same start without a folder; then a click on a folder of 5,000
//              entries to the frame that shows its children.
//   restore    sessions of 1, 20 and 50 small files: from navigation to the active tab's text
//              shown with every tab in the bar; the cost of each extra file.
//   tabs       20 restored files of 1 MiB: a click on another tab to the frame that shows its text,
//              at each tab's first showing and once every tab has been shown.
//   json       a 5 MB one-line JSON document, Format JSON from the palette: the tree's PSS before
//              and once quiet, and the seconds from the success notice until the tree is quiet
//              (2 s under a quarter of a core).
//
//   node bench/page/scaleCosts.mjs build-test/qorvex-editor[,other/qorvex-editor] [figures, all] [rounds, 3]

import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { storedSession } from '../../tests/e2e/harness.mjs';
import { median, proseText, startEditor } from './editorSession.mjs';

const exes = (process.argv[2] ?? 'build-test/qorvex-editor').split(',').map((exe) => resolve(exe));
const figures = (process.argv[3] ?? 'explorer,restore,tabs,json').split(',');
const ROUNDS = Number(process.argv[4] ?? 3);

function processes() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const rest = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(entry), { ppid: Number(rest[1]), cpu: (Number(rest[11]) + Number(rest[12])) * 10 });
    } catch {
      // Gone while the table was read.
    }
  }
  return table;
}

/** Every process beneath the WebDriver server: the editor and WebKit's helpers. */
function tree(root) {
  const table = processes();
  const found = [];
  const walk = (pid) => {
    for (const [child, { ppid }] of table) if (ppid === pid) found.push(child), walk(child);
  };
  walk(root);
  return { pids: found, table };
}

function treePssMiB(root) {
  let kb = 0;
  for (const pid of tree(root).pids) {
    try {
      kb += Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]);
    } catch {
      // Gone.
    }
  }
  return kb / 1024;
}

function treeCpuMs(root) {
  const { pids, table } = tree(root);
  return pids.reduce((sum, pid) => sum + table.get(pid).cpu, 0);
}

/** Seconds until the tree has used under 250 ms of CPU a second for 2 s, or null after `max` s. */
async function secondsToQuiet(root, max = 120) {
  const start = Date.now();
  const samples = [];
  while (Date.now() - start < max * 1000) {
    samples.push({ at: Date.now(), cpu: treeCpuMs(root) });
    const first = samples.findIndex((s) => s.at >= samples[samples.length - 1].at - 2000);
    const window = samples.slice(first);
    if (window.length > 1 && window[window.length - 1].at - window[0].at >= 1900) {
      const rate = (window[window.length - 1].cpu - window[0].cpu) / ((window[window.length - 1].at - window[0].at) / 1000);
      if (rate < 250) return (window[0].at - start) / 1000;
    }
    await sleep(250);
  }
  return null;
}

/** The text of the editor's top line on screen; Monaco may keep its line elements in any order. */
const TOP_LINE = `[...document.querySelectorAll('.monaco-editor .view-lines .view-line')]
  .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))[0]?.textContent.replace(/\\u00a0/g, ' ')`;

/** Runs `test` in the page until it gives a value, and answers performance.now() of the frame after. */
async function pageTime(driver, test, ...args) {
  await driver.manage().setTimeouts({ script: 180000 });
  return driver.executeAsyncScript(
    `
    const done = arguments[arguments.length - 1];
    const test = (...args) => { ${test} };
    const args = [...arguments].slice(0, -1);
    const end = performance.now() + 120000;
    const poll = () => {
      if (test(...args)) return requestAnimationFrame(() => done(performance.now()));
      if (performance.now() > end)
        return done('not seen: ' + JSON.stringify({ tabs: document.querySelectorAll('.tab').length, top: ${TOP_LINE} }));
      requestAnimationFrame(poll);
    };
    poll();
  `,
    ...args,
  );
}

const xdotool = (env, ...args) => execFileSync('xdotool', args, { env });



async function explorerRun(exe) {
  const empty = await startEditor({ exe, prepare: () => ({}) });
  let emptyPss;
  let emptyReady;
  try {
    emptyReady = await pageTime(empty.driver, "return document.querySelector('.welcome-screen, .monaco-editor')");
    await sleep(10000);
    emptyPss = treePssMiB(empty.webdriverPid);
  } finally {
    await empty.stop();
  }
  const session = await startEditor({
    exe,
    prepare: (dir) => {
      const folder = join(dir, 'big');
      mkdirSync(join(folder, 'many'), { recursive: true });
      for (let i = 0; i < 20000; i++) writeFileSync(join(folder, `file${String(i).padStart(5, '0')}.txt`), '');
      for (let i = 0; i < 5000; i++) writeFileSync(join(folder, 'many', `entry${String(i).padStart(4, '0')}.md`), '');
      return { openedFolder: folder };
    },
  });
  try {
    const painted = await pageTime(session.driver, "return document.querySelector('.file-tree-node-name')");
    await sleep(10000);
    const pss = treePssMiB(session.webdriverPid);
    const click = await session.driver.executeAsyncScript(`
      const done = arguments[0];
      const row = [...document.querySelectorAll('.file-tree-node-content')].find((r) => r.textContent.includes('many'));
      const start = performance.now();
      row.click();
      const poll = () => {
        if ([...document.querySelectorAll('.file-tree-node-name')].some((n) => n.textContent === 'entry0000.md'))
          return requestAnimationFrame(() => done(performance.now() - start));
        requestAnimationFrame(poll);
      };
      poll();
    `);
    const rows = await session.driver.executeScript("return document.querySelectorAll('.file-tree-node').length");
    return { emptyReady, emptyPss, painted, pss, extraPss: pss - emptyPss, click, rows };
  } finally {
    await session.stop();
  }
}

const smallScript = (n) => `// file ${n}\n` + 'export function f(a, b) {\n  return a + b;\n}\n'.repeat(60);

async function restoreRun(exe, count, makeText = smallScript, ext = 'js') {
  const session = await startEditor({
    exe,
    prepare: (dir) => {
      const paths = [];
      for (let i = 0; i < count; i++) {
        const path = join(dir, `doc${String(i).padStart(2, '0')}.${ext}`);
        writeFileSync(path, makeText(i));
        paths.push(path);
      }
      return { lastSession: storedSession(...paths), activeTabPath: paths[count - 1] };
    },
  });
  return session;
}

async function restoreTime(exe, count) {
  const session = await restoreRun(exe, count);
  try {
    return await pageTime(
      session.driver,
      `const [count, line] = args;
       return document.querySelectorAll('.tab').length === count &&
         document.querySelector('.tab.active .tab-name')?.textContent.includes('doc' + String(count - 1).padStart(2, '0')) &&
         (${TOP_LINE})?.startsWith(line);`,
      count,
      `// file ${count - 1}`,
    );
  } finally {
    await session.stop();
  }
}

async function tabsRun(exe) {
  const session = await restoreRun(exe, 20, (n) => `${String(n).padStart(2, '0')} ` + proseText(1024 * 1024 - 3), 'txt');
  try {
    await pageTime(session.driver, "return document.querySelectorAll('.tab').length === 20 && document.querySelector('.monaco-editor .view-line')");
    await sleep(5000);
    // Each tab shown once first, so that every switch measured is to a tab whose model exists.
    const times = [];
    for (let k = 0; k < 50; k++) {
      const target = (k * 7) % 20;
      times.push(
        await session.driver.executeAsyncScript(
          `
          const [target, done] = arguments;
          const tab = document.querySelectorAll('.tab')[target];
          const start = performance.now();
          tab.click();
          const want = String(target).padStart(2, '0') + ' ';
          const poll = () => {
            const line = ${TOP_LINE};
            if (line?.startsWith(want)) return requestAnimationFrame(() => done(performance.now() - start));
            requestAnimationFrame(poll);
          };
          poll();
        `,
          target,
        ),
      );
      await sleep(300);
    }
    return { firstVisitMedian: median(times.slice(0, 20)), switchMedian: median(times.slice(20)), times };
  } finally {
    await session.stop();
  }
}

function oneLineJson(bytes) {
  const items = [];
  let length = 2;
  for (let i = 0; length < bytes; i++) {
    const item = JSON.stringify({ id: i, name: `item ${i}`, tags: ['a', 'b', String(i % 7)], ok: i % 2 === 0, score: i / 8 });
    items.push(item);
    length += item.length + 1;
  }
  return `[${items.join(',')}]`;
}

async function jsonRun(exe) {
  const session = await restoreRun(exe, 1, () => oneLineJson(5_000_000), 'json');
  const { driver, env, webdriverPid } = session;
  try {
    // The large-file question, answered yes.
    for (let tries = 0; tries < 600; tries++) {
      try {
        await driver.switchTo().alert().accept();
        break;
      } catch {
        await sleep(100);
      }
    }
    await pageTime(driver, "return document.querySelector('.monaco-editor .view-line')?.textContent.startsWith('[{')");
    await secondsToQuiet(webdriverPid);
    const before = treePssMiB(webdriverPid);
    const id = execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'qorvex-editor'], { env }).toString().split('\n')[0];
    xdotool(env, 'windowfocus', '--sync', id);
    await driver.executeScript("document.querySelector('.monaco-editor textarea').focus()");
    xdotool(env, 'key', 'ctrl+shift+p');
    await pageTime(driver, "return document.querySelector('.command-palette-input')");
    xdotool(env, 'type', '--delay', '30', 'format json');
    const sent = Date.now();
    xdotool(env, 'key', 'Return');
    await pageTime(driver, "return document.querySelector('.toast-success')");
    const formatted = (Date.now() - sent) / 1000;
    const quiet = await secondsToQuiet(webdriverPid);
    const after = treePssMiB(webdriverPid);
    const lines = await driver.executeScript("return document.querySelector('.monaco-editor .view-line')?.textContent");
    return { before, after, ratio: after / before, formatted, quiet, firstLine: lines };
  } finally {
    await session.stop();
  }
}

const round = (value) => (typeof value === 'number' ? Math.round(value * 10) / 10 : value);
const show = (label, value) =>
  console.log(label, JSON.stringify(value, (key, v) => (key === 'times' ? undefined : round(v))));

for (let r = 0; r < ROUNDS; r++) {
  for (const exe of exes) {
    const label = `round ${r + 1} ${exe}`;
    if (figures.includes('explorer')) show(`${label} explorer`, await explorerRun(exe));
    if (figures.includes('restore')) {
      const times = {};
      for (const count of [1, 20, 50]) times[count] = await restoreTime(exe, count);
      show(`${label} restore`, { ...times, perFile20: (times[20] - times[1]) / 19, perFile50: (times[50] - times[1]) / 49 });
    }
    if (figures.includes('tabs')) show(`${label} tabs`, await tabsRun(exe));
    if (figures.includes('json')) show(`${label} json`, await jsonRun(exe));
  }
}
