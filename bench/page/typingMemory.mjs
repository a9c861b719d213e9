// Memory that typing leaves behind: PSS of WebKit's web process (the page) after a 1 MiB file
// has been opened, then after 5,000 keys typed into it from outside (xdotool, the way a user's
// keys arrive), then after 40 s with no input. What typing keeps is the last figure less the
// first. Also the processor time the web process spent per key while typing, which, unlike the
// time to the painted frame, hardly depends on what else the machine is doing.
//
//   node bench/page/typingMemory.mjs build-test/qorvex-editor [keys, 5000] [idle seconds, 40] [bytes, 1 MiB]

import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { openFromExplorer, proseText, startWithDocument } from './editorSession.mjs';

const exe = resolve(process.argv[2] ?? 'build-test/qorvex-editor');
const KEYS = Number(process.argv[3] ?? 5000);
const IDLE_SECONDS = Number(process.argv[4] ?? 40);
const SIZE = Number(process.argv[5] ?? 1024 * 1024);
const WORDS = 'the quick brown fox jumps over the lazy dog ';

/** Every process beneath the given one, by pid, with its command name. */
function descendants(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const afterName = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), { ppid: Number(afterName[1]), name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) });
    } catch {
      // The process ended while the list was read.
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const [child, { ppid, name }] of parents) {
      if (ppid !== pid) continue;
      found.push({ pid: child, name });
      walk(child);
    }
  };
  walk(root);
  return found;
}

/** User and system time of a process, in milliseconds. */
function cpuMs(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
}

const pssMiB = (pid) => Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) / 1024;

const session = await startWithDocument(exe, 'medium.txt', proseText(SIZE));
try {
  await openFromExplorer(session.driver, 'medium.txt', '000001');
  const web = descendants(session.webdriverPid).find(({ name }) => name.startsWith('WebKitWebProces'));
  if (!web) throw new Error('no web process found');
  const chars = async () =>
    Number(
      (await session.driver.executeScript(
        "return document.querySelector('[title=\"Character and Word Count\"]')?.textContent ?? ''",
      )).split(' ')[0].replace(/\D/g, ''),
    );
  await sleep(5000);
  const before = pssMiB(web.pid);
  const startChars = await chars();
  console.error(`opened: ${startChars} chars, web process ${web.pid}, PSS ${before.toFixed(0)} MiB`);

  const started = Date.now();
  const cpuBefore = cpuMs(web.pid);
  let typed = 0;
  while (typed < KEYS) {
    const chunk = WORDS.repeat(3).slice(0, Math.min(100, KEYS - typed));
    execFileSync('xdotool', ['type', '--delay', '15', chunk], { env: session.env });
    typed += chunk.length;
    if (typed % 1000 === 0) console.error(`${typed} keys, ${((Date.now() - started) / 1000).toFixed(0)} s`);
    // Keys are not sent faster than the page takes them in.
    const end = Date.now() + 60000;
    while ((await chars()) < startChars + typed) {
      if (Date.now() > end) throw new Error(`the page took in ${(await chars()) - startChars} of ${typed} keys`);
      await sleep(50);
    }
  }
  const typingSeconds = (Date.now() - started) / 1000;
  const cpuPerKey = (cpuMs(web.pid) - cpuBefore) / KEYS;
  const afterTyping = pssMiB(web.pid);
  await sleep(IDLE_SECONDS * 1000);
  const afterIdle = pssMiB(web.pid);

  console.log(`${KEYS} keys into a ${SIZE}-byte file in ${typingSeconds.toFixed(0)} s, web process ${cpuPerKey.toFixed(1)} ms of processor time per key; its PSS:`);
  console.log(`  after opening ${before.toFixed(0)} MiB, after typing ${afterTyping.toFixed(0)} MiB (+${(afterTyping - before).toFixed(0)}),` +
    ` after ${IDLE_SECONDS} s idle ${afterIdle.toFixed(0)} MiB (+${(afterIdle - before).toFixed(0)})`);
} finally {
  await session.stop();
}
