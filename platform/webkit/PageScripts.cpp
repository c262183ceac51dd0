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
switch (op) {
  case 'url': return get(Document.prototype, 'URL', document);
  case 'body': return ref(get(Document.prototype, 'body', document));
  case 'formsLength': return get(Document.prototype, 'forms', document).length;
  case 'formsItem': return ref(HTMLCollection.prototype.item.call(
      get(Document.prototype, 'forms', document), n));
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
  case 'formSubmit': {
    // What the submission will do, judged as the engine will: a target other than this
    // top-level page, or an address that is a script, brings this view no document.
    const form = node();
    const action = get(HTMLFormElement.prototype, 'action', form);
    let target = get(HTMLFormElement.prototype, 'target', form);
    if (!target) {
      const base = Document.prototype.querySelector.call(document, 'base[target]');
      if (base) target = Element.prototype.getAttribute.call(base, 'target') || '';
    }
    let scheme = '';
    try { scheme = new URL(action).protocol; } catch (e) {}
    const cause = !get(Node.prototype, 'isConnected', form) ? 'the form is no longer in the page'
        : get(HTMLFormElement.prototype, 'method', form) === 'dialog'
            ? 'the form only closes a dialog'
        : !['', '_self', '_top', '_parent'].includes(target.toLowerCase())
            ? 'it is meant for another window or frame'
        : scheme === 'javascript:' ? 'its address is a script' : '';
    HTMLFormElement.prototype.submit.call(form);
    return cause ? { cause: cause, action: action } : null;
  }
  case 'fieldName': return get(fieldProto(), 'name', node());
  case 'fieldValue': return get(fieldProto(), 'value', node());
  case 'setFieldValue':
    Object.getOwnPropertyDescriptor(fieldProto(), 'value').set.call(node(), s);
    return null;
}
throw new Error('Unknown page operation.');
)JS";

}  // namespace webkit
