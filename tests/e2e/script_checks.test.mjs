// The script language service on the real executable: a valid React component and React-style
// declarations show no error mark, and a real type error in a component shows its mark on its line.

import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';

import { editorOnSession, until } from './harness.mjs';

const COMPONENT = `import { useState } from 'react';

type GreetingProps = { name: string; times?: number };

const first = <T,>(items: T[]): T | undefined => items[0];

export function Greeting({ name, times = 1 }: GreetingProps) {
  const [clicks, setClicks] = useState(times);
  const unusedNote = 'never read';
  return (
    <>
      <h1 className="title">Hello, {name}!</h1>
      <button onClick={() => setClicks(clicks + 1)}>Clicked {clicks} times</button>
      {clicks > 2 && <p>{first(['many'])}</p>}
    </>
  );
}
`;

// Each file also holds something the service marks only as a hint (a value never read, a
// deprecated name): the service reports a file's errors and hints together, so the hint's mark
// shows that the file has been checked.
const FILES = {
  'Greeting.tsx': COMPONENT,
  'Broken.tsx': COMPONENT.replace("const unusedNote = 'never read';", "const unusedNote: number = 'three';"),
  'index.d.ts': `/// <reference path="global.d.ts" />

export = React;
export as namespace React;

declare namespace React {
  type Key = string | number;
  interface Attributes {
    key?: Key | null | undefined;
  }
  /** @deprecated Use Key. */
  type LegacyKey = Key;
  type Keys = LegacyKey[];
  function createElement(type: string, props?: Attributes | null): object;
}
`,
};

describe('the script language service', () => {
  let editor;
  let driver;
  let windowId;

  async function click(css, text) {
    const box = await until(
      `${css} "${text}"`,
      () =>
        driver.executeScript(
          `const e = [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.includes(arguments[1]));
           if (!e) return false;
           const r = e.getBoundingClientRect();
           return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
          css,
          text,
        ),
      10000,
    );
    await editor.xdotool('mousemove', '--window', windowId, String(box.x), String(box.y));
    await editor.xdotool('click', '1');
  }

  const firstLineShown = () =>
    driver.executeScript(`
      const lines = [...document.querySelectorAll('.monaco-editor .view-line')];
      lines.sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top));
      return lines[0] ? lines[0].textContent.replace(/\\s+/g, ' ') : '';`);

  async function show(name) {
    const expected = FILES[name].split('\n')[0].replace(/\s+/g, ' ');
    // A click can land while the window still takes the focus; a second one is harmless.
    for (let attempt = 0; attempt < 3; attempt += 1) {
      await click('.tab .tab-name', name);
      const shown = await until(`${name} in the editor`, async () => (await firstLineShown()) === expected, 4000).catch(() => false);
      if (shown) return;
    }
    assert.equal(await firstLineShown(), expected, `the first line of ${name}`);
  }

  /** Waits for the file's hint, then gives the text of each line that carries an error mark. */
  async function errorLines(name, hint) {
    await show(name);
    await until(`the service's hint in ${name}`, () => present(`.monaco-editor .${hint}`), 60000);
    return driver.executeScript(`
      const tops = [...document.querySelectorAll('.monaco-editor .squiggly-error')].map((mark) => mark.parentElement.style.top);
      return tops.map((top) => {
        const line = [...document.querySelectorAll('.monaco-editor .view-line')].find((line) => line.style.top === top);
        return line ? line.textContent.replace(/\\s+/g, ' ').trim() : '(line ' + top + ')';
      });`);
  }

  const present = (css) => driver.executeScript('return document.querySelector(arguments[0]) !== null', css);

  const session = editorOnSession(FILES);
  before(() => ({ editor, driver, windowId } = session));

  it('marks no error in a valid React component', async () => {
    assert.deepEqual(await errorLines('Greeting.tsx', 'squiggly-inline-unnecessary'), []);
  });

  it('marks a real type error in a component on its own line, and nothing else', async () => {
    assert.deepEqual(await errorLines('Broken.tsx', 'squiggly-inline-unnecessary'), [
      "const unusedNote: number = 'three';",
    ]);
  });

  it('marks no error in declarations written the way React writes its own', async () => {
    assert.deepEqual(await errorLines('index.d.ts', 'squiggly-inline-deprecated'), []);
  });
});
