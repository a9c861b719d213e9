// The page's channel to the host: window.__qorvexIpc with invoke(cmd, args),
// onEvent(receiver) and onCloseRequest(asker). An answer comes back as its JSON
// text, the value to resolve with; a rejection as an array holding the JSON text
// of the plain error value to reject with.
(() => {
  const channel = window.webkit.messageHandlers.qorvex;
  let receiver = null;
  // An answer can come after the page that asked has gone (it reloaded or went
  // elsewhere while the call ran). Its handlers must not run then: `window`
  // already names the page shown now, and whatever they did would land there.
  const ownDocument = document;
  const never = new Promise(() => {});

  function invoke(cmd, args) {
    let message;
    try {
      message = JSON.stringify({ cmd, args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String(error));
    }
    return channel.postMessage(message).then(
      (reply) => {
        if (window.document !== ownDocument) return never;
        if (typeof reply === 'string') return JSON.parse(reply);
        throw JSON.parse(reply[0]);
      },
      (error) => {
        if (window.document !== ownDocument) return never;
        throw error;
      },
    );
  }

  function onEvent(next) {
    receiver = next;
  }

  // Called by the host with values it wrote as JSON.
  function emit(event, payload) {
    if (receiver) receiver(event, payload);
  }

  // The page's say when its user closes the window: `asker` gives true (close),
  // false (stay) or a promise of either, while the page asks its user.
  let closeAsker = null;
  // The answer still to come from the user, until the host has collected it.
  let question = null;

  function onCloseRequest(next) {
    closeAsker = typeof next === 'function' ? next : null;
  }

  // Called by the host when the user asks to close the window; it must return at
  // once: true or false, or "asking", and then the host waits for __closeAnswer().
  // A failing asker keeps nothing open.
  function closeRequested() {
    if (question) return 'asking';
    if (!closeAsker) return true;
    let answer;
    try {
      answer = closeAsker();
    } catch {
      return true;
    }
    if (!answer || typeof answer.then !== 'function') return answer !== false;
    question = Promise.resolve(answer).then((value) => value !== false, () => true);
    return 'asking';
  }

  function closeAnswer() {
    const pending = question;
    if (!pending) return true;
    return pending.finally(() => {
      if (question === pending) question = null;
    });
  }

  // Called by the host when the window closes: the page's goodbye handlers run,
  // in the order a navigation would run them, while the page is still live, so
  // the calls they start reach the host. Nothing here can keep the window open.
  function leave() {
    window.dispatchEvent(new Event('beforeunload', { cancelable: true }));
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    window.dispatchEvent(new Event('unload'));
  }

  const bridge = Object.freeze(Object.defineProperties({}, {
    invoke: { value: invoke, enumerable: true },
    onEvent: { value: onEvent, enumerable: true },
    onCloseRequest: { value: onCloseRequest, enumerable: true },
    __emit: { value: emit },
    __closeRequested: { value: closeRequested },
    __closeAnswer: { value: closeAnswer },
    __leave: { value: leave },
  }));
  Object.defineProperty(window, '__qorvexIpc', { value: bridge });
})();
