// Opens external links the user opens in a new window (target "_blank", or
// Ctrl/Shift held) with the system's handler instead of the web view.
(() => {
  const external = new Set(['http:', 'https:', 'mailto:', 'tel:']);

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof Node && node.nodeName.toUpperCase() === 'A');
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!external.has(url.protocol)) return;
    event.preventDefault();
    window.__qorvexIpc.invoke('plugin:opener|open_url', { url: url.toString() }).catch(() => {});
  });
})();
