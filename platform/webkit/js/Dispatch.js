// Body of every call: hands its arguments to the document's `__pelvorik.run`. A document whose
// start script did not run has no table either; the refusal is encoded as the operations encode
// theirs. Only the lines inside the function are the body; the wrapper lets tools read it.
(function (op, doc, id, s, n, limits) {
  const pv = window.__pelvorik;
  if (pv && pv.doc === doc && typeof pv.run === 'function') return pv.run(op, doc, id, s, n, limits);
  return { error: 'page-changed', detail: '', code: 0 };
});
