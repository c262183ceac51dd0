// Where the running program lies, for the files installed beside it.
#pragma once

#include <string>

namespace os {

// `relative` taken from the running program's folder (so "../share" beside a bin folder),
// without any ".." left; empty when the program's own path cannot be read.
std::string BesideProgram(const std::string& relative);

}  // namespace os
