#include "webkit/PageScripts.h"

namespace webkit {

const char* const kDocumentStartScript = R"JS(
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
  const post = () => window.webkit.messageHandlers.pelvorikState.postMessage(
      token + ' ' + readyState.call(document) + ' ' + kind);
  post();
  document.addEventListener('readystatechange', post);
})();
)JS";

// Named page members can shadow document and form properties (a field called "submit" or
// "length", a form called "forms"), so members are taken from the prototypes.
const char* const kCallBody = R"JS(
const pv = window.__pelvorik;
if (!pv || pv.doc !== doc) throw new Error('The page has changed.');
const get = (proto, name, self) => Object.getOwnPropertyDescriptor(proto, name).get.call(self);
const ref = (n) => {
  if (n === null || n === undefined) return null;
  if (typeof RadioNodeList !== 'undefined' && n instanceof RadioNodeList) n = n[0] || null;
  if (!(n instanceof Element)) return null;
  let key = pv.ids.get(n);
  if (!key) { key = pv.next++; pv.ids.set(n, key); pv.nodes.set(key, n); }
  const kind = n instanceof HTMLFormElement ? 'form'
      : n instanceof HTMLInputElement ? 'input'
      : n instanceof HTMLSelectElement ? 'select'
      : n instanceof HTMLTextAreaElement ? 'textarea' : 'element';
  return { id: key, kind: kind };
};
const node = () => {
  const n = pv.nodes.get(id);
  if (!n) throw new Error('The page element is no longer available.');
  return n;
};
const scroller = () => {
  const n = node();
  return n === document.documentElement ? (document.scrollingElement || n) : n;
};
const scrollTo = (x, y) => {
  const s = scroller();
  if (s === document.scrollingElement) window.scrollTo({ left: x, top: y, behavior: 'instant' });
  else s.scrollTo({ left: x, top: y, behavior: 'instant' });
};
const fieldProto = () => {
  const n = node();
  return n instanceof HTMLInputElement ? HTMLInputElement.prototype
      : n instanceof HTMLSelectElement ? HTMLSelectElement.prototype
      : HTMLTextAreaElement.prototype;
};
const elements = () => get(HTMLFormElement.prototype, 'elements', node());
// The box, in scroll-area coordinates, of the first image with a non-empty box whose address
// ends in the file name s; ";param" and the query are not part of the name.
const imageBox = () => {
  const images = get(Document.prototype, 'images', document);
  const count = get(HTMLCollection.prototype, 'length', images);
  const root = get(Document.prototype, 'scrollingElement', document) ||
      get(Document.prototype, 'documentElement', document);
  for (let i = 0; i < count; ++i) {
    const image = HTMLCollection.prototype.item.call(images, i);
    if (!(image instanceof HTMLImageElement)) continue;
    let path;
    try {
      path = get(URL.prototype, 'pathname', new URL(get(HTMLImageElement.prototype, 'src', image)));
    } catch (e) {
      continue;
    }
    const segment = path.slice(path.lastIndexOf('/') + 1);
    const parameter = segment.indexOf(';');
    if ((parameter < 0 ? segment : segment.slice(0, parameter)) !== s) continue;
    const box = Element.prototype.getBoundingClientRect.call(image);
    const width = get(DOMRectReadOnly.prototype, 'width', box);
    const height = get(DOMRectReadOnly.prototype, 'height', box);
    if (!(width > 0 && height > 0)) continue;
    const scrollLeft = root ? get(Element.prototype, 'scrollLeft', root) : 0;
    const scrollTop = root ? get(Element.prototype, 'scrollTop', root) : 0;
    return [get(DOMRectReadOnly.prototype, 'left', box) + scrollLeft,
            get(DOMRectReadOnly.prototype, 'top', box) + scrollTop, width, height]
        .map((v) => Math.round(v)).join(' ');
  }
  return '';
};
switch (op) {
  case 'url': return get(Document.prototype, 'URL', document);
  case 'body': return ref(get(Document.prototype, 'body', document));
  case 'formsLength': return get(Document.prototype, 'forms', document).length;
  case 'formsItem': return ref(HTMLCollection.prototype.item.call(
      get(Document.prototype, 'forms', document), n));
  case 'imageBox': return imageBox();
  case 'id': return get(Element.prototype, 'id', node());
  case 'tagName': return get(Element.prototype, 'tagName', node());
  case 'parentElement': return ref(get(Node.prototype, 'parentElement', node()));
  case 'clientWidth': return scroller().clientWidth;
  case 'clientHeight': return scroller().clientHeight;
  case 'scrollWidth': return scroller().scrollWidth;
  case 'scrollHeight': return scroller().scrollHeight;
  case 'scrollLeft': return Math.round(scroller().scrollLeft);
  case 'scrollTop': return Math.round(scroller().scrollTop);
  case 'setScrollLeft': scrollTo(n, scroller().scrollTop); return Math.round(scroller().scrollLeft);
  case 'setScrollTop': scrollTo(scroller().scrollLeft, n); return Math.round(scroller().scrollTop);
  case 'formName': return get(HTMLFormElement.prototype, 'name', node());
  case 'formLength': return get(HTMLFormElement.prototype, 'length', node());
  case 'formItemAt': return ref(HTMLFormControlsCollection.prototype.item.call(elements(), n));
  case 'formItemNamed': return ref(HTMLFormControlsCollection.prototype.namedItem.call(elements(), s));
  case 'formSubmit': HTMLFormElement.prototype.submit.call(node()); return null;
  case 'fieldName': return get(fieldProto(), 'name', node());
  case 'fieldValue': return get(fieldProto(), 'value', node());
  case 'setFieldValue':
    Object.getOwnPropertyDescriptor(fieldProto(), 'value').set.call(node(), s);
    return null;
}
throw new Error('Unknown page operation.');
)JS";

const std::string& DocumentStartScript() {
  static const std::string script = std::string(kDocumentStartScript) +
                                    "window.__pelvorik.run = function (op, doc, id, s, n) {\n" +
                                    kCallBody + "\n};\n";
  return script;
}

// A document whose start script did not run has no table either.
const char* const kDispatchBody = R"JS(
const pv = window.__pelvorik;
if (!pv || pv.doc !== doc || typeof pv.run !== 'function') throw new Error('The page has changed.');
return pv.run(op, doc, id, s, n);
)JS";

}  // namespace webkit
