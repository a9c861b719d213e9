// Reading a 10 MiB file through the request channel, seen from the page: the raw round trip of
// the bridge's message (host command, reply, hand-over to the page), the whole call through the
// bridge's invoke, and the processor time the host and the web process spent on each call. Once
// for a plain ASCII file and once for a windows-1252 file, whose text is mostly ASCII with an
// accent or a euro sign in every few words.
//
//   node bench/page/requestChannel.mjs build-test/qorvex-editor [calls] [rounds]
//   node bench/page/requestChannel.mjs old/qorvex-editor,build-test/qorvex-editor 5 3
//
// With several builds (comma-separated), each round starts each build once, in turn, so a busy
// machine's load falls on all of them alike; the medians are over every call of every round.

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, startEditor } from './editorSession.mjs';

const exes = (process.argv[2] ?? 'build-test/qorvex-editor').split(',').map((exe) => resolve(exe));
const calls = Number(process.argv[3] ?? 5);
const rounds = Number(process.argv[4] ?? 1);
const SIZE = 10 * 1024 * 1024;

const line = (n) => `${String(n).padStart(6, '0')} the quick brown fox jumps over the lazy dog, again and again\n`;
let ascii = '';
for (let n = 1; ascii.length < SIZE; n++) ascii += line(n);
const documents = {
  ascii: Buffer.from(ascii.slice(0, SIZE)),
  windows1252: Buffer.alloc(SIZE, Buffer.from('Le caf\xE9 cr\xE8me co\xFBte 3 \x80, d\xE9j\xE0 vu.\n', 'latin1')),
};

// Processor time (user + system, ms) of the build's editor process and of its web process.
function processClock(exe) {
  const pids = (args) => {
    try {
      return execFileSync('pgrep', args, { encoding: 'utf8' }).split('\n').filter(Boolean);
    } catch {
      return [];  // pgrep found none
    }
  };
  const host = pids(['-f', `^${exe}`])[0];
  const descendants = (pid) => pids(['-P', pid]).flatMap((child) => [child, ...descendants(child)]);
  const web = descendants(host).find((pid) =>
    readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0].endsWith('/WebKitWebProcess'));
  const ms = (pid) => {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) * (1000 / 100);  // clock ticks of 10 ms
  };
  return () => ({ host: ms(host), web: ms(web) });
}

const rows = {};
const record = (exe, kind, key, value) => ((rows[`${exe}\t${kind}\t${key}`] ??= []).push(value));

for (let round = 1; round <= rounds; round++) {
  for (const exe of exes) {
    const paths = {};
    const measured = await startEditor({
      exe,
      prepare: (dir) => {
        const docs = join(dir, 'docs');
        mkdirSync(docs);
        for (const [kind, bytes] of Object.entries(documents)) writeFileSync((paths[kind] = join(docs, `${kind}.txt`)), bytes);
        return { openedFolder: docs };
      },
    });
    try {
      await measured.driver.wait(() => measured.driver.executeScript('return !!window.__qorvexIpc'), 20000);
      const clock = processClock(exe);
      for (let i = 0; i < calls; i++) {
        for (const [kind, path] of Object.entries(paths)) {
          const before = clock();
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
              if (file.size !== ${SIZE}) throw new Error('short answer');
              return { roundTrip, invoke };
            })().then(done, (error) => done({ error: String(error) }));
          `, path);
          if (result.error) throw new Error(result.error);
          const after = clock();
          // Two reads of the file: the raw round trip and the invoke.
          record(exe, kind, 'round trip', result.roundTrip);
          record(exe, kind, 'invoke', result.invoke);
          record(exe, kind, 'host cpu / 2 calls', after.host - before.host);
          record(exe, kind, 'web cpu / 2 calls', after.web - before.web);
        }
      }
    } finally {
      await measured.stop();
    }
    console.log(`round ${round}: ${exe} done`);
  }
}

console.log('build\tdocument\tmeasure\tmedian ms\tcalls');
for (const [key, values] of Object.entries(rows)) console.log(`${key}\t${median(values).toFixed(0)}\t${values.length}`);
