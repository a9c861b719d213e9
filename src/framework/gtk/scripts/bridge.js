// The page's channel to the host: window.__qorvexIpc with invoke(cmd, args) and
// onEvent(receiver). An answer comes back as its JSON text, the value to resolve
// with; a rejection as an array holding the JSON text of the plain error value
// to reject with.
(() => {
  const channel = window.webkit.messageHandlers.qorvex;
  let receiver = null;

  function invoke(cmd, args) {
    let message;
    try {
      message = JSON.stringify({ cmd, args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String(error));
    }
    return channel.postMessage(message).then((reply) => {
      if (typeof reply === 'string') return JSON.parse(reply);
      throw JSON.parse(reply[0]);
    });
  }

  function onEvent(next) {
    receiver = next;
  }

  // Called by the host with values it wrote as JSON.
  function emit(event, payload) {
    if (receiver) receiver(event, payload);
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
    __emit: { value: emit },
    __leave: { value: leave },
  }));
  Object.defineProperty(window, '__qorvexIpc', { value: bridge });
})();
