// What the page shows as text (dom::PageContent), for the operation 'content'. `get` reads a
// member through its prototype's getter; `forms` gives the document's forms; `captchaField` is
// the name of the field that asks for the captcha; `limits` bounds what is read (pairs, the
// code units of a piece and of the text), as the program's side is bounded.
// The pairs travel as one string of pieces, label and value in turn, each after one code unit
// that holds its length.
const pageContent = (get, forms, captchaField, limits) => {
  const maxPairs = limits.pairs, maxPiece = limits.piece, maxText = limits.text;
  // The members read for every element and text, taken from their prototypes once: with the
  // JIT off, finding a getter costs more than calling it.
  const getter = (proto, name) => Object.getOwnPropertyDescriptor(proto, name).get;
  const firstChild = getter(Node.prototype, 'firstChild');
  const nextSibling = getter(Node.prototype, 'nextSibling');
  const localNameOf = getter(Element.prototype, 'localName');
  const dataOf = getter(CharacterData.prototype, 'data');
  const widthOf = getter(DOMRectReadOnly.prototype, 'width');
  const heightOf = getter(DOMRectReadOnly.prototype, 'height');
  const boxOf = Element.prototype.getBoundingClientRect;
  const valueOf = CSSStyleDeclaration.prototype.getPropertyValue;
  const itemOf = HTMLCollection.prototype.item;
  const lengthOf = getter(HTMLCollection.prototype, 'length');
  const cellsOf = getter(HTMLTableRowElement.prototype, 'cells');
  const previousOf = getter(Element.prototype, 'previousElementSibling');
  const shown = (e) => {
    const box = boxOf.call(e);
    return widthOf.call(box) > 0 && heightOf.call(box) > 0;
  };
  const localName = (e) => localNameOf.call(e);
  const before = (e) => previousOf.call(e);
  const cut = (t, limit) => {
    if (t.length <= limit) return t;
    const last = t.charCodeAt(limit - 1);
    return t.slice(0, last >= 0xD800 && last <= 0xDBFF ? limit - 1 : limit);
  };
  // Lines apart by one line feed, without empty ones, each with its white space collapsed and
  // trimmed: in whole-text replacements, which cost far less than a call per line.
  const tidy = (t) => t.replace(/[ \t\f\v\u00a0]+/g, ' ')
      .replace(/ ?(?:\r\n|[\n\r]) ?/g, '\n').replace(/\n+/g, '\n').replace(/^[\n ]+|[\n ]+$/g, '');
  const unread = ['select', 'textarea', 'iframe', 'object', 'embed', 'video', 'audio', 'canvas'];
  // The text of `root` as laid out: a line break around every block-level box (a positioned
  // or floated box is one), <br> a line break, white space collapsed as the box's style
  // says, nothing of what is not displayed or not visible. The walk ends once it holds more
  // than `limit` characters that are not white space, and a text is cut to what could still
  // count before it is scanned (a collapsed text keeps at most two characters for every one
  // that counts), so that a text of 30 MB costs what the bound does. A stack rather than
  // recursion, so that a deeply nested page does not exhaust the engine's, and children taken
  // one at a time from their siblings, so that a row among 100,000 is reached without the rest
  // being gathered. An entry is a string to add, or a node with how its parent treats text.
  const rendered = (root, limit) => {
    let out = '', kept = 0;
    const stack = [{ node: root, root: true }];
    while (stack.length && kept <= limit) {
      const item = stack.pop();
      if (typeof item === 'string') {
        out += item;
        continue;
      }
      const node = item.node;
      if (!item.root) {
        const next = nextSibling.call(node);
        if (next) stack.push({ node: next, all: item.all, breaks: item.breaks, visible: item.visible });
      }
      if (node instanceof Text) {
        if (!item.visible) continue;
        const data = cut(dataOf.call(node), 2 * (limit - kept) + 2);
        const text = item.all ? data.replace(/[\t\n\r\f ]+/g, ' ')
            : item.breaks ? data.replace(/[\t\f ]+/g, ' ') : data;
        out += text;
        kept += text.replace(/[\s\u00a0]+/g, '').length;
        continue;
      }
      if (!(node instanceof Element)) continue;
      // One computed style per element, read four times.
      const style = getComputedStyle(node);
      const display = valueOf.call(style, 'display');
      const name = localName(node);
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
      const first = firstChild.call(node);
      if (!first) continue;
      const collapse = valueOf.call(style, 'white-space-collapse');
      const space = valueOf.call(style, 'white-space');
      stack.push({
        node: first,
        all: collapse ? collapse === 'collapse' : space === 'normal' || space === 'nowrap',
        breaks: collapse ? collapse === 'preserve-breaks' : space === 'pre-line',
        visible: valueOf.call(style, 'visibility') === 'visible',
      });
    }
    return tidy(out);
  };
  const piece = (e) => cut(rendered(e, maxPiece), maxPiece);
  const pairs = [];
  const add = (label, value) => {
    if ((label || value) && pairs.length < 2 * maxPairs) pairs.push(label, value);
  };
  // Rows and definitions in document order, taken one at a time from the document's own
  // collections, so that nothing is gathered past the pair cap.
  const rows = Document.prototype.getElementsByTagName.call(document, 'tr');
  const definitions = Document.prototype.getElementsByTagName.call(document, 'dd');
  const compare = Node.prototype.compareDocumentPosition;
  let nextRow = itemOf.call(rows, 0), nextDefinition = itemOf.call(definitions, 0);
  for (let r = 0, d = 0; (nextRow || nextDefinition) && pairs.length < 2 * maxPairs;) {
    let e;
    if (nextRow && (!nextDefinition ||
                    (compare.call(nextRow, nextDefinition) & Node.DOCUMENT_POSITION_FOLLOWING))) {
      e = nextRow;
      nextRow = itemOf.call(rows, ++r);
    } else {
      e = nextDefinition;
      nextDefinition = itemOf.call(definitions, ++d);
    }
    if (!shown(e)) continue;
    if (e instanceof HTMLTableRowElement) {
      const cells = cellsOf.call(e);
      const length = lengthOf.call(cells);
      const seen = [];
      for (let k = 0; k < length && seen.length < 3; ++k) {
        const cell = itemOf.call(cells, k);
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
