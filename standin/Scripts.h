// Scripts of a page's own that go against the program, added to a page of the stand-in.
#pragma once

#include <string>

#include "Options.h"

namespace standin {

// `page` with `script` placed at the end of its body; unchanged for Script::None. The dialogs'
// answers land in the field "answers" of a form "dialogs" that comes with the script.
std::string WithScript(std::string page, Script script);

// `page` with a script that sends the browser on to `address` (or back, for "back") `afterMs`
// after the page has loaded; unchanged for an empty address.
std::string MovingOn(std::string page, const std::string& address, int afterMs);

}  // namespace standin
