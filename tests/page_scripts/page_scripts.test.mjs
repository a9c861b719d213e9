// The scripts the framework injects into the application's pages, run in jsdom
// against a fake of the web view's message handler.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, it } from 'node:test';

const require = createRequire(new URL('../../ui/package.json', import.meta.url));
const { JSDOM } = require('jsdom');

const script = (name) =>
  readFileSync(new URL(`../../src/framework/gtk/scripts/${name}`, import.meta.url), 'utf8');

// The host's replies: an answer is its JSON text, a rejection an array holding its JSON text.
const answer = (value) => JSON.stringify(value);
const rejection = (value) => [JSON.stringify(value)];

// A page with the bridge installed; `reply(message)` plays the host. In a
// `navigable` page, navigate() points the bridge's `window` at the next page the
// view shows, as a browser's window proxy does, while the bridge stays in its own.
function page(reply, body = '', { navigable = false } = {}) {
  const dom = new JSDOM(`<!doctype html><body>${body}</body>`, {
    runScripts: 'outside-only',
    url: 'qorvex://localhost/index.html',
  });
  const posted = [];
  dom.window.webkit = {
    messageHandlers: {
      qorvex: {
        postMessage: (message) => {
          posted.push(JSON.parse(message));
          return Promise.resolve(reply(JSON.parse(message)));
        },
      },
    },
  };
  let next = null;
  if (navigable) {
    const shown = new Proxy(dom.window, {
      get: (target, key) => (key === 'document' && next ? next : Reflect.get(target, key)),
    });
    dom.window.eval(`(function (window) {\n${script('bridge.js')}\n})`)(shown);
  } else {
    dom.window.eval(script('bridge.js'));
  }
  const navigate = () => {
    next = new JSDOM('<!doctype html>').window.document;
  };
  return { window: dom.window, posted, navigate };
}

describe('the bridge', () => {
  it('resolves with the JSON answer and rejects with the plain error value', async () => {
    const { window, posted } = page(({ cmd }) =>
      cmd === 'read_settings' ? answer({ theme: 'dark', fontSize: 14 }) : rejection('Command nope not found'),
    );
    const ipc = window.__qorvexIpc;
    assert.deepEqual({ ...(await ipc.invoke('read_settings', { a: 1 })) }, { theme: 'dark', fontSize: 14 });
    await assert.rejects(ipc.invoke('nope'), (error) => error === 'Command nope not found');
    assert.deepEqual(posted, [
      { cmd: 'read_settings', args: { a: 1 } },
      { cmd: 'nope', args: {} },
    ]);
  });

  // Values whose JSON text begins with what could pass for an outcome mark, or holds
  // characters beyond ASCII, arrive as the host wrote them.
  const values = [
    ['null', null],
    ['zero', 0],
    ['a negative number', -1.5e3],
    ['false', false],
    ['the string 0', '0'],
    ['an empty string', ''],
    ['text beyond ASCII', 'café € \u2028 😀 \u0081 "quoted" \\ \n'],
    ['an object, keys in the host\'s order', { size: 3, content: 'é\r\n', nested: { z: 1, a: [1, 'x'] } }],
    ['an array', [{ path: '/a', is_dir: false }, 'b']],
  ];
  for (const [name, value] of values) {
    it(`resolves with ${name} and rejects with it`, async () => {
      const { window } = page(({ cmd }) => (cmd === 'ok' ? answer(value) : rejection(value)));
      const resolved = await window.__qorvexIpc.invoke('ok');
      assert.equal(JSON.stringify(resolved), JSON.stringify(value));
      await assert.rejects(window.__qorvexIpc.invoke('no'), (error) => JSON.stringify(error) === JSON.stringify(value));
    });
  }

  it('rejects arguments that cannot be sent as JSON without calling the host', async () => {
    const { window, posted } = page(() => answer(null));
    const cyclic = {};
    cyclic.self = cyclic;
    await assert.rejects(window.__qorvexIpc.invoke('write_settings', cyclic), (error) => typeof error === 'string');
    assert.equal(posted.length, 0);
  });

  it('settles nothing for a page that has gone when its answer comes', async () => {
    const replies = [];
    const { window, navigate } = page(() => new Promise((resolve) => replies.push(resolve)), '', { navigable: true });
    const outcomes = [];
    const track = (name) =>
      window.__qorvexIpc.invoke(name).then(
        (value) => outcomes.push([name, value]),
        (error) => outcomes.push([name, error]),
      );
    track('answered');
    track('refused');
    track('late');
    track('late refused');
    replies[0](answer('here'));
    replies[1](rejection('no'));
    await new Promise((resolve) => setImmediate(resolve));
    navigate();
    replies[2](answer('too late'));
    replies[3](rejection('too late'));
    await new Promise((resolve) => setImmediate(resolve));
    assert.deepEqual(outcomes, [['answered', 'here'], ['refused', 'no']]);
  });

  it('hands host events to the one receiver and cannot be replaced by the page', () => {
    const { window } = page(() => answer(null));
    const ipc = window.__qorvexIpc;
    const events = [];
    ipc.onEvent((event, payload) => events.push([event, payload]));
    ipc.__emit('qorvex://drag-drop', { type: 'leave' });
    assert.deepEqual(events, [['qorvex://drag-drop', { type: 'leave' }]]);
    window.eval('window.__qorvexIpc = { invoke() {} }');
    assert.equal(window.__qorvexIpc, ipc);
    assert.throws(() => window.eval('"use strict"; window.__qorvexIpc.invoke = null'));
  });

  it("runs the page's goodbye handlers in a navigation's order when the window leaves", () => {
    const { window } = page(() => answer(null));
    const seen = [];
    window.addEventListener('beforeunload', (event) => {
      event.preventDefault();  // asking to stay changes nothing here
      seen.push('beforeunload');
    });
    window.addEventListener('pagehide', (event) => seen.push(`pagehide persisted=${event.persisted}`));
    window.addEventListener('unload', () => seen.push('unload'));
    window.__qorvexIpc.__leave();
    assert.deepEqual(seen, ['beforeunload', 'pagehide persisted=false', 'unload']);
  });
});

describe("the page's say on closing the window", () => {
  it('lets the window close at once when the page has no asker, or answers yes or no at once', () => {
    const { window } = page(() => '1null');
    const ipc = window.__qorvexIpc;
    assert.equal(ipc.__closeRequested(), true);
    for (const [answer, reply] of [[true, true], [false, false], [undefined, true]]) {
      ipc.onCloseRequest(() => answer);
      assert.equal(ipc.__closeRequested(), reply, `asker answering ${answer}`);
    }
    ipc.onCloseRequest(() => {
      throw new Error('broken');
    });
    assert.equal(ipc.__closeRequested(), true, 'a failing asker keeps nothing open');
  });

  it('says it is asking while the user decides, asks once, and hands over the answer', async () => {
    const { window } = page(() => '1null');
    const ipc = window.__qorvexIpc;
    let asked = 0;
    let decide;
    ipc.onCloseRequest(() => {
      asked += 1;
      return new Promise((resolve) => (decide = resolve));
    });
    assert.equal(ipc.__closeRequested(), 'asking');
    assert.equal(ipc.__closeRequested(), 'asking');
    assert.equal(asked, 1);
    const answer = ipc.__closeAnswer();
    decide(false);
    assert.equal(await answer, false);
    // Collected: the next request is a new question.
    assert.equal(ipc.__closeRequested(), 'asking');
    assert.equal(asked, 2);
  });

  it('keeps an answer given before the host collects it, and counts a failed one as yes', async () => {
    const { window } = page(() => '1null');
    const ipc = window.__qorvexIpc;
    ipc.onCloseRequest(() => Promise.resolve(false));
    assert.equal(ipc.__closeRequested(), 'asking');
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.equal(await ipc.__closeAnswer(), false);

    ipc.onCloseRequest(() => Promise.reject(new Error('lost')));
    assert.equal(ipc.__closeRequested(), 'asking');
    assert.equal(await ipc.__closeAnswer(), true);
    assert.equal(await ipc.__closeAnswer(), true, 'no question pending');
  });
});

describe('the link-click script', () => {
  const links = `
    <a id="blank" href="https://example.org/a" target="_blank"><span id="inner">text</span></a>
    <a id="plain" href="http://example.org/b">plain</a>
    <a id="mail" href="mailto:me@example.org">mail</a>
    <a id="tel" href="tel:+123">tel</a>
    <a id="file" href="file:///etc/hosts" target="_blank">file</a>
    <a id="custom" href="qorvex://localhost/x" target="_blank">own</a>
    <a id="bare" target="_blank">no href</a>`;

  const cases = [
    { name: 'target _blank https', id: 'blank', opens: 'https://example.org/a' },
    { name: 'inside the link', id: 'inner', opens: 'https://example.org/a' },
    { name: 'ctrl-click http', id: 'plain', init: { ctrlKey: true }, opens: 'http://example.org/b' },
    { name: 'shift-click mailto', id: 'mail', init: { shiftKey: true }, opens: 'mailto:me@example.org' },
    { name: 'ctrl-click tel', id: 'tel', init: { ctrlKey: true }, opens: 'tel:+123' },
    { name: 'plain click without _blank', id: 'plain' },
    { name: 'alt held', id: 'blank', init: { altKey: true } },
    { name: 'meta held', id: 'blank', init: { metaKey: true } },
    { name: 'middle button', id: 'blank', init: { button: 1 } },
    { name: 'file link', id: 'file' },
    { name: "the application's own scheme", id: 'custom' },
    { name: 'no href', id: 'bare' },
    { name: 'already prevented', id: 'blank', prevented: true },
  ];

  for (const { name, id, init = {}, opens, prevented = false } of cases) {
    it(`${opens ? 'opens' : 'leaves'} a click: ${name}`, () => {
      const { window, posted } = page(() => answer(null), links);
      window.eval(script('link_click.js'));
      const target = window.document.getElementById(id);
      if (prevented) target.addEventListener('click', (event) => event.preventDefault());
      const click = new window.MouseEvent('click', { bubbles: true, cancelable: true, composed: true, ...init });
      target.dispatchEvent(click);
      if (opens) {
        assert.deepEqual(posted, [{ cmd: 'plugin:opener|open_url', args: { url: opens } }]);
        assert.equal(click.defaultPrevented, true);
      } else {
        assert.deepEqual(posted, []);
        assert.equal(click.defaultPrevented, prevented);
      }
    });
  }
});
