// The scripts the browser control runs inside pages, in a script world of its own.
#pragma once

namespace webkit {

// Name of the isolated world: the page's own scripts can neither see nor replace what runs here.
inline constexpr const char* kWorld = "pelvorik";
// Channel on which each document reports its ready state.
inline constexpr const char* kStateChannel = "pelvorikState";

// Injected at document start: gives the document a token and a table of element references,
// and reports "token state kind" on every ready-state change.
extern const char* const kDocumentStartScript;

// Body of every call: checks the document token and runs the named operation with the
// arguments (op, doc, id, s, n); values arrive as arguments, never inside the text. `s` and a
// string answer ({ text }) are UTF-16 code units in hexadecimal, four digits each; a failure
// answers { error, code } with the message encoded the same way.
extern const char* const kCallBody;

}  // namespace webkit
