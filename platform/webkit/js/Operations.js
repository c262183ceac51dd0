// The operations, made the document's function, so that they are compiled once per document
// rather than at every call. Checks the document token and runs the named operation with the
// arguments (op, doc, id, s, n, limits); values arrive as arguments, never inside the text. `s`
// and a string answer ({ text }) are hexadecimal (see Hex.js). Named page members shadow
// document and form properties (a field called "submit" or "length", an image called
// "scrollingElement"), so every member is taken from its prototype. Failures come back as
// { error, detail, code } rather than as exceptions, which the engine would hand over with its
// own prefixes: `error` is a code that the program words in the user's language (PageCodes.h),
// `detail` a value it puts in. The names in the switch are checked against PageOperation.h when
// building.
window.__pelvorik.run = function (op, doc, id, s, n, limits) {
  const refusal = (error, code, detail) =>
      ({ pelvorikRefusal: true, error: error, code: code, detail: detail || '' });
  const because = (cause) => cause;
  const run = () => {
    const pv = window.__pelvorik;
    if (!pv || pv.doc !== doc) throw refusal('page-changed', 0);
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
      if (!n) throw refusal('element-gone', 0);
      return n;
    };
    const scrollingElement = () => get(Document.prototype, 'scrollingElement', document);
    const scrollerOf = (n) =>
        n === get(Document.prototype, 'documentElement', document) ? (scrollingElement() || n) : n;
    const scroller = () => scrollerOf(node());
    const measureOf = (n, name) => get(Element.prototype, name, scrollerOf(n));
    const measure = (name) => measureOf(node(), name);
    // The four sizes of an element as the reads one by one give them; none for no element.
    const sizesOf = (n) => n instanceof Element
        ? ['clientWidth', 'clientHeight', 'scrollWidth', 'scrollHeight'].map(
            (name) => measureOf(n, name))
        : null;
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
        throw refusal('several-named', -2147467262, name);
      return n;
    };
    // The box, in scroll-area coordinates, of the first image with a non-empty box whose address
    // ends in the file name `text`; ";param" and the query are not part of the name.
    const namedImages = () => {
      const images = get(Document.prototype, 'images', document);
      const count = get(HTMLCollection.prototype, 'length', images);
      const named = [];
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
        if ((parameter < 0 ? segment : segment.slice(0, parameter)) === text) named.push(image);
      }
      return named;
    };
    const imageBox = () => {
      const root = scrollingElement() || get(Document.prototype, 'documentElement', document);
      for (const image of namedImages()) {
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
    // Of the images named `text`: 'loading' while one is neither decoded (complete, with a
    // natural size) nor broken (complete without one), else 'decoded' when one is, else ''.
    const imageState = () => {
      let decoded = false;
      for (const image of namedImages()) {
        if (!get(HTMLImageElement.prototype, 'complete', image)) return 'loading';
        decoded = decoded || (get(HTMLImageElement.prototype, 'naturalWidth', image) > 0 &&
                              get(HTMLImageElement.prototype, 'naturalHeight', image) > 0);
      }
      return decoded ? 'decoded' : '';
    };
    switch (op) {
      case 'content': return pageContent(get, forms, text, limits);
      case 'url': return get(Document.prototype, 'URL', document);
      case 'imageBox': return imageBox();
      case 'imageState': return imageState();
      case 'body': return ref(get(Document.prototype, 'body', document));
      case 'scrollCandidates': {
        // What 'body', its 'parentElement' and their sizes answer, read at one moment.
        const body = get(Document.prototype, 'body', document);
        const parent = body ? get(Node.prototype, 'parentElement', body) : null;
        return { body: ref(body), parent: ref(parent), bodySizes: sizesOf(body),
                 parentSizes: sizesOf(parent) };
      }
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
      case 'setScrollLeftToWidth': {
        const width = measure('scrollWidth');
        scrollTo(width, measure('scrollTop'));
        return Math.round(measure('scrollLeft'));
      }
      case 'setScrollTopToHeight': {
        const height = measure('scrollHeight');
        scrollTo(measure('scrollLeft'), height);
        return Math.round(measure('scrollTop'));
      }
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
        const cause = !get(Node.prototype, 'isConnected', form) ? because('form-gone')
            : get(HTMLFormElement.prototype, 'method', form) === 'dialog'
                ? because('dialog-form')
            : !['', '_self', '_top', '_parent'].includes(target.toLowerCase())
                ? because('other-window')
            : scheme === 'javascript:' ? because('script-address') : '';
        HTMLFormElement.prototype.submit.call(form);
        return cause ? { cause: hex(cause), action: hex(action) } : null;
      }
      case 'formAction': {
        // The address a submission goes to, resolved as the engine resolves it, and its origin
        // ('null' for one that has none, as a script or data address).
        const action = get(HTMLFormElement.prototype, 'action', node());
        let origin = 'null';
        try {
          origin = get(URL.prototype, 'origin', new URL(action));
        } catch (e) {
        }
        return { text: hex(action), origin: hex(origin) };
      }
      case 'formDataValues': {
        // The form's data set as the engine builds it for a submission (the page's formdata
        // listeners included), and of it the values of the name `text`, each after one code
        // unit that holds its length; a file is one NUL, which no typed text holds.
        const data = new FormData(node());
        let packed = '';
        for (const value of FormData.prototype.getAll.call(data, text)) {
          const piece = typeof value === 'string' ? value.slice(0, 0xffff) : '\0';
          packed += String.fromCharCode(piece.length) + piece;
        }
        return packed;
      }
      case 'bodySize': {
        // The size of the body the document came with, decoded; -1 when the engine does not tell.
        const entries = Performance.prototype.getEntriesByType.call(performance, 'navigation');
        if (entries.length === 0) return -1;
        const size = get(PerformanceResourceTiming.prototype, 'decodedBodySize', entries[0]);
        return typeof size === 'number' ? Math.min(size, 0x7fffffff) : -1;
      }
      case 'fieldName': return get(fieldProto(), 'name', node());
      case 'fieldValue': return get(fieldProto(), 'value', node());
      case 'setFieldValue':
        Object.getOwnPropertyDescriptor(fieldProto(), 'value').set.call(node(), text);
        return null;
    }
    throw refusal('unknown-operation', 0);
  };
  try {
    const answer = run();
    return typeof answer === 'string' ? { text: hex(answer) } : answer;
  } catch (e) {
    if (e && e.pelvorikRefusal) return { error: e.error, detail: hex(e.detail), code: e.code };
    const detail = e instanceof Error ? e.message : String(e);
    return { error: 'engine-refused', detail: hex(detail), code: 0 };
  }
};
