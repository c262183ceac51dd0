// Elements named after document members shadow them in every world (an <img name="body">
// makes document.body that image), so every member is taken from its prototype.
// Gives the document a token and a table of element references, and reports
// "token state kind" on every ready-state change.
(() => {
  const getter = (proto, name) => Object.getOwnPropertyDescriptor(proto, name).get;
  const readyState = getter(Document.prototype, 'readyState');
  const token = Math.random().toString(36).slice(2) + Date.now().toString(36);
  // The engine makes an XHTML document an XML document; it is an HTML document all the same.
  const xhtml =
      getter(Document.prototype, 'contentType').call(document) === 'application/xhtml+xml';
  const kind = (typeof HTMLDocument !== 'undefined' && document instanceof HTMLDocument) || xhtml
      ? 'html' : 'other';
  window.__pelvorik = { doc: token, nodes: new Map(), ids: new WeakMap(), next: 1 };
  const channel = window.webkit.messageHandlers.pelvorikState;
  const post = () => channel.postMessage(token + ' ' + readyState.call(document) + ' ' + kind);
  post();
  EventTarget.prototype.addEventListener.call(document, 'readystatechange', post);
})();
