// The code editor's own features on the real executable: the page bundles only the parts of the
// editor it shows, so each of them is looked for where a user would see it.

import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';

import { editorOnSession, until } from './harness.mjs';

// One file per kind of colouring or language service; the first line of each has several kinds of token.
const FILES = {
  'app.js': 'const total = add(1, 2);\nfunction add(a, b) {\n  return a + ;\n}\n',
  'types.ts': 'let count: number = 1;\n',
  'data.json': '{ "name": "x", "size": 1, }\n',
  'style.css': 'body { color: #ff0000; }\n',
  'page.html': '<p class="note">Hi</p>\n',
  'tool.py': 'def main(): return "ok"  # done\n',
  'notes.md': 'Some *emphasis* and `code`\n',
  'run.sh': 'echo "hi" $HOME # greet\n',
  'query.sql': 'SELECT name FROM users; -- all\n',
  'main.go': 'package main // entry\n',
  'lib.rs': 'fn main() { let x = 1; }\n',
  'conf.yaml': 'name: "x" # the name\n',
};

describe("the code editor's own features", () => {
  let editor;
  let driver;
  let windowId;

  const xdotool = (...args) => editor.xdotool(...args);

  async function click(css, text) {
    const box = await until(
      `${css} "${text}"`,
      () =>
        driver.executeScript(
          `const e = [...document.querySelectorAll(arguments[0])].find((e) =>
             e.textContent.replace(/\u00a0/g, ' ').includes(arguments[1]));
           if (!e) return false;
           e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
           const r = e.getBoundingClientRect();
           return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
          css,
          text,
        ),
      10000,
    );
    await xdotool('mousemove', '--window', windowId, String(box.x), String(box.y));
    await xdotool('click', '1');
  }

  // The first line on screen, and the distinct token styles it is painted with.
  const firstLine = () =>
    driver.executeScript(`
      const lines = [...document.querySelectorAll('.monaco-editor .view-line')];
      lines.sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top));
      const line = lines[0];
      if (!line) return { text: '', styles: [] };
      const styles = new Set([...line.querySelectorAll('span[class*="mtk"]')].map((span) => span.className));
      // Spaces come as no-break spaces, and a colour swatch brings one of its own.
      return { text: line.textContent.replace(/\\s+/g, ' '), styles: [...styles] };`);

  async function show(name) {
    const expected = FILES[name].split('\n')[0].replace(/\s+/g, ' ');
    let shown;
    const showing = async () => {
      shown = await firstLine();
      return shown.text === expected ? shown : undefined;
    };
    // A click can land while the window still takes the focus; a second one is harmless.
    for (let attempt = 0; attempt < 3; attempt += 1) {
      await click('.tab .tab-name', name);
      const line = await until(`the first line of ${name}`, showing, 4000).catch(() => undefined);
      if (line) return line;
    }
    assert.equal(shown?.text, expected, `the first line of ${name}`);
  }

  const present = (css) => driver.executeScript('return document.querySelector(arguments[0]) !== null', css);

  const session = editorOnSession(FILES);
  before(() => ({ editor, driver, windowId } = session));

  it('colours every language with more than one kind of token', async () => {
    const plain = [];
    for (const name of Object.keys(FILES)) {
      const line = await show(name);
      // Colouring may follow the text by a moment when a language's grammar loads.
      const styles = await until(`the colours of ${name}`, async () => {
        const { styles } = await firstLine();
        return styles.length > 1 ? styles : undefined;
      }, 5000).catch(() => line.styles);
      if (styles.length < 2) plain.push(name);
    }
    assert.deepEqual(plain, []);
  });

  it('underlines the errors its language services find in a script and in JSON', async () => {
    for (const name of ['app.js', 'data.json']) {
      await show(name);
      await until(`an error mark in ${name}`, () => present('.monaco-editor .squiggly-error').then((on) => on || undefined), 20000);
    }
  });

  it('shows the colour of a colour value in a stylesheet', async () => {
    await show('style.css');
    await until('the colour swatch', () => present('.monaco-editor .colorpicker-color-decoration').then((on) => on || undefined), 20000);
  });

  it('offers a fold of a block in the margin', async () => {
    await show('app.js');
    await until('the folding control', () => present('.monaco-editor .margin .codicon-folding-expanded').then((on) => on || undefined), 10000);
  });

  it('suggests completions from the script language service', async () => {
    await show('app.js');
    await click('.monaco-editor .view-line', 'const total');
    await xdotool('key', 'ctrl+End');
    await xdotool('type', '--delay', '30', 'conso');
    await xdotool('key', 'ctrl+space');
    const labels = await until('the suggestions', async () => {
      const found = await driver.executeScript(
        `return [...document.querySelectorAll('.suggest-widget.visible .monaco-list-row .label-name')].map((e) => e.textContent)`,
      );
      return found.length ? found : undefined;
    }, 20000);
    assert.ok(labels.includes('console'), labels.join(', '));
    await xdotool('key', 'Escape');
  });

  it('opens the find widget on Ctrl+F', async () => {
    await show('tool.py');
    await click('.monaco-editor .view-line', 'def main');
    await xdotool('key', 'ctrl+f');
    await until('the find widget', () => present('.monaco-editor .find-widget.visible').then((on) => on || undefined), 10000);
  });
});
