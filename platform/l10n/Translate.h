// The program's own messages in the user's language (gettext, the "pelvorik" catalog). The
// window's laid-out captions and its help are the window's own and are never translated.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>

namespace l10n {

// Takes the user's locale from the environment and the catalogs from `localeDir` (the
// share/locale beside the program, installed or in the build tree), else from where the
// program was configured to be installed. Call once, first thing in main.
void Init(const std::string& localeDir);

// The message in the user's language; the text itself when the catalog has none.
const char* Translate(const char* message);
// The form of a message with a count (one, few, many in Romanian), chosen for `count`.
const char* TranslatePlural(const char* one, const char* many, unsigned long count);

// A message with its values put in: each "%s" takes the next of `values`, "%2$s" the second,
// whatever the order a translation puts them in, and "%%" is a percent sign. Only strings go
// in, so a translation cannot make it read what was not given.
std::string Format(const char* message, std::initializer_list<std::string> values);

// A time limit as messages give it: "30 seconds", "1.5 seconds", "1 second".
std::string Seconds(std::chrono::milliseconds limit);

}  // namespace l10n

// The marks the catalog's extraction looks for: _() translates, N_() only marks a message
// that is translated later, where it is shown.
#define _(message) ::l10n::Translate(message)
#define N_(message) message
