// Strings cross between the program and the page as hexadecimal UTF-16 code units, four
// digits each, both ways, so that U+0000 and lone surrogates arrive as they are.
// Two digits of each byte from a table: with the JIT off, a number's toString costs more than
// the rest of the loop.
const hexPairs = Array.from({ length: 256 }, (_, i) => (0x100 + i).toString(16).slice(1));
const hex = (t) => {
  let h = '';
  for (let i = 0; i < t.length; ++i) {
    const c = t.charCodeAt(i);
    h += hexPairs[c >> 8] + hexPairs[c & 0xFF];
  }
  return h;
};
const unhex = (h) => {
  let t = '';
  for (let i = 0; i + 4 <= h.length; i += 4) t += String.fromCharCode(parseInt(h.substr(i, 4), 16));
  return t;
};
