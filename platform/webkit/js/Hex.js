// Strings cross between the program and the page as hexadecimal UTF-16 code units, four
// digits each, both ways, so that U+0000 and lone surrogates arrive as they are.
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
