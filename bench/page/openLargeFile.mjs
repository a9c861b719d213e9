// How long the page takes from a click on a 10 MiB file in the explorer to the first painted
// line of its text: the read through the host, the tab, the editor's model and the first frame.
// Once for a plain ASCII file and once for a windows-1252 file (an accent or a euro sign in every
// few words).
//
//   node bench/page/openLargeFile.mjs build-test/qorvex-editor [repetitions] [rounds]
//   node bench/page/openLargeFile.mjs old/qorvex-editor,build-test/qorvex-editor 3 3
//
// With several builds (comma-separated), each round starts each build once, in turn; the medians
// are over every open of every round.

import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { median, startEditor } from './editorSession.mjs';

const exes = (process.argv[2] ?? 'build-test/qorvex-editor').split(',').map((exe) => resolve(exe));
const repetitions = Number(process.argv[3] ?? 5);
const rounds = Number(process.argv[4] ?? 1);
const SIZE = 10 * 1024 * 1024;

function largeText(bytes) {
  const line = (n) => `${String(n).padStart(6, '0')} the quick brown fox jumps over the lazy dog, again and again\n`;
  let text = '';
  for (let n = 1; text.length < bytes; n++) text += line(n);
  return text.slice(0, bytes);
}

function windows1252Text(bytes) {
  const line = (n) => Buffer.from(`${String(n).padStart(6, '0')} le caf\xE9 cr\xE8me co\xFBte 3 \x80, d\xE9j\xE0 vu\n`, 'latin1');
  const lines = [];
  let size = 0;
  for (let n = 1; size < bytes; n++) size += lines[lines.push(line(n)) - 1].length;
  return Buffer.concat(lines).subarray(0, bytes);
}

const documents = { 'ascii.txt': largeText(SIZE), 'windows1252.txt': windows1252Text(SIZE) };
const times = {};

for (let round = 1; round <= rounds; round++) {
  for (const exe of exes) {
    const measured = await startEditor({
      exe,
      prepare: (dir) => {
        const docs = join(dir, 'docs');
        mkdirSync(docs);
        for (const [name, bytes] of Object.entries(documents)) writeFileSync(join(docs, name), bytes);
        return { openedFolder: docs };
      },
    });
    try {
      for (let i = 0; i < repetitions; i++) {
        for (const name of Object.keys(documents)) {
          const ms = await measured.driver.executeAsyncScript(`
            const done = arguments[arguments.length - 1];
            const name = arguments[0];
            const fail = (why) => done('error: ' + why);
            const start = Date.now();
            const until = (test, then) => {
              if (Date.now() - start > 60000) return fail('timeout');
              test() ? then() : setTimeout(() => until(test, then), 5);
            };
            for (const tab of document.querySelectorAll('.tab')) {
              if (tab.textContent.includes('.txt')) tab.querySelector('.tab-close').click();
            }
            // The large-file question is the web view's own dialog; answer it at once.
            window.confirm = () => true;
            const row = () => [...document.querySelectorAll('.file-tree-node-content.file')].find((r) => r.textContent.includes(name));
            const openTxt = () => [...document.querySelectorAll('.tab')].some((tab) => tab.textContent.includes('.txt'));
            until(() => row() && !openTxt(), () => {
              const t0 = performance.now();
              row().click();
              until(() => {
                const line = document.querySelector('.monaco-editor .view-line');
                return line !== null && line.textContent.startsWith('000001');
              }, () => requestAnimationFrame(() => done(performance.now() - t0)));
            });
          `, name);
          if (typeof ms !== 'number') throw new Error(String(ms));
          (times[`${exe}\t${name}`] ??= []).push(ms);
        }
      }
    } finally {
      await measured.stop();
    }
    console.log(`round ${round}: ${exe} done`);
  }
}

console.log('build\tdocument\tmedian ms, click to first painted line\topens');
for (const [key, values] of Object.entries(times)) console.log(`${key}\t${median(values).toFixed(0)}\t${values.length}`);
