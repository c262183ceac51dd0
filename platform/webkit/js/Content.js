// What the page shows as text (dom::PageContent), for the operation 'content'. `get` reads a
// member through its prototype's getter; `forms` gives the document's forms; `captchaField` is
// the name of the field that asks for the captcha; `limits` bounds what is read (pairs, the
// code units of a piece and of the text), as the program's side is bounded.
// The pairs travel as one string of pieces, label and value in turn, each after one code unit
// that holds its length.
const pageContent = (get, forms, captchaField, limits) => {
  const maxPairs = limits.pairs, maxPiece = limits.piece, maxText = limits.text;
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
  const style = (e, name) =>
      CSSStyleDeclaration.prototype.getPropertyValue.call(getComputedStyle(e), name);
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
      const display = style(item, 'display');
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
      const collapse = style(item, 'white-space-collapse');
      const space = style(item, 'white-space');
      const all = collapse ? collapse === 'collapse' : space === 'normal' || space === 'nowrap';
      const breaks = collapse ? collapse === 'preserve-breaks' : space === 'pre-line';
      const visible = style(item, 'visibility') === 'visible';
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
    captcha = HTMLFormControlsCollection.prototype.namedItem.call(fields, captchaField) !== null;
  }
  const body = get(Document.prototype, 'body', document);
  return {
    text: hex(body ? cut(rendered(body, maxText), maxText) : ''),
    title: hex(cut(get(Document.prototype, 'title', document), maxPiece)),
    pairs: hex(packed),
    captchaForm: captcha ? hex('1') : '',
  };
};
