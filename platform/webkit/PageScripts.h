// The scripts the browser control runs inside pages, in a script world of its own.
#pragma once

#include <string>

namespace webkit {

// Name of the isolated world: the page's own scripts can neither see nor replace what runs here.
inline constexpr const char* kWorld = "pelvorik";
// Channel on which each document reports its ready state.
inline constexpr const char* kStateChannel = "pelvorikState";

// Injected at document start: gives the document a token and a table of element references,
// and reports "token state kind" on every ready-state change.
extern const char* const kDocumentStartScript;

// The operations: checks the document token and runs the named operation with the arguments
// (op, doc, id, s, n); values arrive as arguments, never inside the text. `s` and a string
// answer ({ text }) are UTF-16 code units in hexadecimal, four digits each; a failure answers
// { error, code } with the message encoded the same way.
extern const char* const kCallBody;

// What runs at document start: kDocumentStartScript, and kCallBody made into the document's
// function `__pelvorik.run`, so that it is compiled once per document rather than at every call.
const std::string& DocumentStartScript();

// Body of every call: hands its arguments to the document's `__pelvorik.run`.
extern const char* const kDispatchBody;

}  // namespace webkit
