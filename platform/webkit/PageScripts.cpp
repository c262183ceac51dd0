#include "webkit/PageScripts.h"

namespace webkit {

// Elements named after document members shadow them in every world (an <img name="body">
// makes document.body that image), so every member is taken from its prototype.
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
  const channel = window.webkit.messageHandlers.pelvorikState;
  const post = () => channel.postMessage(token + ' ' + readyState.call(document) + ' ' + kind);
  post();
  EventTarget.prototype.addEventListener.call(document, 'readystatechange', post);
})();
)JS";

// Named page members shadow document and form properties (a field called "submit" or
// "length", an image called "scrollingElement"), so every member is taken from its prototype.
// Strings cross as hexadecimal UTF-16 code units, both ways, so that U+0000 and lone
// surrogates arrive as they are. Failures come back as { error, code } rather than as
// exceptions, which the engine would hand over with its own prefixes.
const char* const kCallBody = R"JS(
const hex = (t) => {
  let h = '';
  for (let i = 0; i < t.length; ++i) h += (0x10000 + t.charCodeAt(i)).toString(16).slice(1);
  return h;
};
const unhex = (h) => {
  let t = '';
  for (let i = 0; i + 4 <= h.length; i += 4) t += String.fromCharCode(parseInt(h.substr(i, 4), 16));
  return t;
};
const refusal = (message, code) => ({ pelvorikRefusal: true, message: message, code: code });
const run = () => {
  const pv = window.__pelvorik;
  if (!pv || pv.doc !== doc) throw refusal('The page has changed.', 0);
  const text = unhex(s);
  const get = (proto, name, self) => Object.getOwnPropertyDescriptor(proto, name).get.call(self);
  const ref = (n) => {
    if (n === null || n === undefined) return null;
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
    if (!n) throw refusal('The page element is no longer available.', 0);
    return n;
  };
  const scrollingElement = () => get(Document.prototype, 'scrollingElement', document);
  const scroller = () => {
    const n = node();
    return n === get(Document.prototype, 'documentElement', document)
        ? (scrollingElement() || n) : n;
  };
  const measure = (name) => get(Element.prototype, name, scroller());
  const scrollTo = (x, y) => {
    const e = scroller();
    if (e === scrollingElement()) window.scrollTo({ left: x, top: y, behavior: 'instant' });
    else Element.prototype.scrollTo.call(e, { left: x, top: y, behavior: 'instant' });
  };
  const fieldProto = () => {
    const n = node();
    return n instanceof HTMLInputElement ? HTMLInputElement.prototype
        : n instanceof HTMLSelectElement ? HTMLSelectElement.prototype
        : HTMLTextAreaElement.prototype;
  };
  const forms = () => get(Document.prototype, 'forms', document);
  const elements = () => get(HTMLFormElement.prototype, 'elements', node());
  // Several elements of one name answer as a list, which is no element.
  const single = (n, name) => {
    if (typeof RadioNodeList !== 'undefined' && n instanceof RadioNodeList)
      throw refusal('The form holds several elements named "' + name + '".', -2147467262);
    return n;
  };
  // The box, in scroll-area coordinates, of the first image with a non-empty box whose address
  // ends in the file name `text`; ";param" and the query are not part of the name.
  const imageBox = () => {
    const images = get(Document.prototype, 'images', document);
    const count = get(HTMLCollection.prototype, 'length', images);
    const root = scrollingElement() || get(Document.prototype, 'documentElement', document);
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
      if ((parameter < 0 ? segment : segment.slice(0, parameter)) !== text) continue;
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
  // What the page shows as text (dom::PageContent). The pairs travel as one string of pieces,
  // label and value in turn, each after one code unit that holds its length.
  const content = () => {
    const maxPairs = 1000, maxPiece = 4096, maxText = 65536;
    const rect = (e, name) => get(DOMRectReadOnly.prototype, name,
                                  Element.prototype.getBoundingClientRect.call(e));
    const shown = (e) => rect(e, 'width') > 0 && rect(e, 'height') > 0;
    const localName = (e) => get(Element.prototype, 'localName', e);
    const before = (e) => get(Element.prototype, 'previousElementSibling', e);
    const cut = (t, limit) => {
      if (t.length <= limit) return t;
      const last = t.charCodeAt(limit - 1);
      return t.slice(0, last >= 0xD800 && last <= 0xDBFF ? limit - 1 : limit);
    };
    const tidy = (t) => t.split(/\r\n|[\n\r]/)
        .map((line) => line.replace(/[ \t\f\v\u00a0]+/g, ' ').replace(/^ | $/g, ''))
        .filter((line) => line !== '').join('\n');
    const property = (style, name) => CSSStyleDeclaration.prototype.getPropertyValue.call(style, name);
    const unread = ['select', 'textarea', 'iframe', 'object', 'embed', 'video', 'audio', 'canvas'];
    // The text of `root` as laid out: a line break around every block-level box (a positioned
    // or floated box is one), <br> a line break, white space collapsed as the box's style
    // says, nothing of what is not displayed or not visible. The walk ends once it holds more
    // than `limit` characters that are not white space. A stack rather than recursion: a
    // deeply nested page must not exhaust the engine's.
    const rendered = (root, limit) => {
      let out = '', kept = 0;
      const stack = [root];
      while (stack.length && kept <= limit) {
        const item = stack.pop();
        if (typeof item === 'string') {
          out += item;
          kept += item.length - (item.match(/[\s\u00a0]/g) || []).length;
          continue;
        }
        const computed = getComputedStyle(item);
        const display = property(computed, 'display');
        const name = localName(item);
        if (display === 'none' || unread.includes(name)) continue;
        if (name === 'br') {
          out += '\n';
          continue;
        }
        const inline = display.startsWith('inline') || display.startsWith('ruby') ||
            display === 'contents' || display === 'table-cell';
        // Cells of a row are apart by a space.
        if (!inline) out += '\n';
        if (!inline || display === 'table-cell') stack.push(inline ? ' ' : '\n');
        const collapse = property(computed, 'white-space-collapse');
        const space = property(computed, 'white-space');
        const all = collapse ? collapse === 'collapse' : space === 'normal' || space === 'nowrap';
        const breaks = collapse ? collapse === 'preserve-breaks' : space === 'pre-line';
        const visible = property(computed, 'visibility') === 'visible';
        const children = [];
        for (let c = get(Node.prototype, 'firstChild', item); c;
             c = get(Node.prototype, 'nextSibling', c)) {
          if (c instanceof Element) {
            children.push(c);
          } else if (c instanceof Text) {
            const data = visible ? get(CharacterData.prototype, 'data', c) : '';
            children.push(all ? data.replace(/[\t\n\r\f ]+/g, ' ')
                : breaks ? data.replace(/[\t\f ]+/g, ' ') : data);
          }
        }
        for (let k = children.length - 1; k >= 0; --k) stack.push(children[k]);
      }
      return tidy(out);
    };
    const piece = (e) => cut(rendered(e, maxPiece), maxPiece);
    const pairs = [];
    const add = (label, value) => {
      if ((label || value) && pairs.length < 2 * maxPairs) pairs.push(label, value);
    };
    const found = Document.prototype.querySelectorAll.call(document, 'tr, dd');
    const count = get(NodeList.prototype, 'length', found);
    for (let i = 0; i < count && pairs.length < 2 * maxPairs; ++i) {
      const e = NodeList.prototype.item.call(found, i);
      if (!shown(e)) continue;
      if (e instanceof HTMLTableRowElement) {
        const cells = get(HTMLTableRowElement.prototype, 'cells', e);
        const length = get(HTMLCollection.prototype, 'length', cells);
        const seen = [];
        for (let k = 0; k < length && seen.length < 3; ++k) {
          const cell = HTMLCollection.prototype.item.call(cells, k);
          if (shown(cell)) seen.push(cell);
        }
        if (seen.length === 2) add(piece(seen[0]), piece(seen[1]));
      } else {
        const terms = [];
        let sibling = before(e);
        while (sibling && localName(sibling) === 'dd') sibling = before(sibling);
        for (; sibling && localName(sibling) === 'dt'; sibling = before(sibling))
          if (shown(sibling)) terms.unshift(sibling);
        const value = piece(e);
        for (const term of terms) add(piece(term), value);
      }
    }
    let packed = '';
    for (const p of pairs) packed += String.fromCharCode(p.length) + p;
    let captcha = false;
    const all = forms();
    const formCount = get(HTMLCollection.prototype, 'length', all);
    for (let k = 0; k < formCount && !captcha; ++k) {
      const fields = get(HTMLFormElement.prototype, 'elements', HTMLCollection.prototype.item.call(all, k));
      captcha = HTMLFormControlsCollection.prototype.namedItem.call(fields, 'captcha') !== null;
    }
    const body = get(Document.prototype, 'body', document);
    return {
      text: hex(body ? cut(rendered(body, maxText), maxText) : ''),
      title: hex(cut(get(Document.prototype, 'title', document), maxPiece)),
      pairs: hex(packed),
      captcha: captcha ? hex('1') : '',
    };
  };
  switch (op) {
    case 'content': return content();
    case 'url': return get(Document.prototype, 'URL', document);
    case 'imageBox': return imageBox();
    case 'body': return ref(get(Document.prototype, 'body', document));
    case 'formsLength': return get(HTMLCollection.prototype, 'length', forms());
    case 'formsItem': return ref(HTMLCollection.prototype.item.call(forms(), n));
    case 'id': return get(Element.prototype, 'id', node());
    case 'tagName': return get(Element.prototype, 'tagName', node());
    case 'parentElement': return ref(get(Node.prototype, 'parentElement', node()));
    case 'clientWidth': return measure('clientWidth');
    case 'clientHeight': return measure('clientHeight');
    case 'scrollWidth': return measure('scrollWidth');
    case 'scrollHeight': return measure('scrollHeight');
    case 'scrollLeft': return Math.round(measure('scrollLeft'));
    case 'scrollTop': return Math.round(measure('scrollTop'));
    case 'setScrollLeft': scrollTo(n, measure('scrollTop')); return Math.round(measure('scrollLeft'));
    case 'setScrollTop': scrollTo(measure('scrollLeft'), n); return Math.round(measure('scrollTop'));
    case 'formName': return get(HTMLFormElement.prototype, 'name', node());
    case 'formLength': return get(HTMLFormElement.prototype, 'length', node());
    case 'formItemAt': return ref(HTMLFormControlsCollection.prototype.item.call(elements(), n));
    case 'formItemNamed':
      return ref(single(HTMLFormControlsCollection.prototype.namedItem.call(elements(), text), text));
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
      try {
        scheme = get(URL.prototype, 'protocol', new URL(action));
      } catch (e) {
      }
      const cause = !get(Node.prototype, 'isConnected', form) ? 'the form is no longer in the page'
          : get(HTMLFormElement.prototype, 'method', form) === 'dialog'
              ? 'the form only closes a dialog'
          : !['', '_self', '_top', '_parent'].includes(target.toLowerCase())
              ? 'it is meant for another window or frame'
          : scheme === 'javascript:' ? 'its address is a script' : '';
      HTMLFormElement.prototype.submit.call(form);
      return cause ? { cause: hex(cause), action: hex(action) } : null;
    }
    case 'fieldName': return get(fieldProto(), 'name', node());
    case 'fieldValue': return get(fieldProto(), 'value', node());
    case 'setFieldValue':
      Object.getOwnPropertyDescriptor(fieldProto(), 'value').set.call(node(), text);
      return null;
  }
  throw refusal('Unknown page operation.', 0);
};
try {
  const answer = run();
  return typeof answer === 'string' ? { text: hex(answer) } : answer;
} catch (e) {
  if (e && e.pelvorikRefusal) return { error: hex(e.message), code: e.code };
  const detail = e instanceof Error ? e.message : String(e);
  return { error: hex('The page refused the operation: ' + detail), code: 0 };
}
)JS";

const std::string& DocumentStartScript() {
  static const std::string script = std::string(kDocumentStartScript) +
                                    "window.__pelvorik.run = function (op, doc, id, s, n) {\n" +
                                    kCallBody + "\n};\n";
  return script;
}

// A document whose start script did not run has no table either; the refusal is encoded as
// the operations encode theirs.
const char* const kDispatchBody = R"JS(
const pv = window.__pelvorik;
if (pv && pv.doc === doc && typeof pv.run === 'function') return pv.run(op, doc, id, s, n);
let h = '';
for (const c of 'The page has changed.') h += (0x10000 + c.charCodeAt(0)).toString(16).slice(1);
return { error: h, code: 0 };
)JS";

}  // namespace webkit
