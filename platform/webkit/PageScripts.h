// The scripts the browser control runs inside pages, in a script world of its own. They are
// written in js/ and embedded when building.
#pragma once

namespace webkit {

// Name of the isolated world: the page's own scripts can neither see nor replace what runs here.
inline constexpr const char* kWorld = "pelvorik";
// Channel on which each document reports its ready state.
inline constexpr const char* kStateChannel = "pelvorikState";

// Injected at document start: gives the document a token and a table of element references,
// reports "token state kind" on every ready-state change, and makes the operations
// (js/Operations.js) the document's function `__pelvorik.run`.
extern const char* const kDocumentStartScript;

// Body of every call: hands its arguments (op, doc, id, s, n, limits) to the document's
// `__pelvorik.run`. `s` and a string answer ({ text }) are UTF-16 code units in hexadecimal, four
// digits each; a failure answers { error, detail, code }: a code (PageCodes.h), the value its
// wording takes, encoded the same way, and an HRESULT.
extern const char* const kDispatchBody;

}  // namespace webkit
