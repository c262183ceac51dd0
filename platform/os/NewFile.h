// A new file written whole or not at all, never over a file that is already there.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace os {

class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to a new file in the folder `dir` named `stem` + `ext`, or `stem`-2 + `ext`,
// `stem`-3 + `ext`... when that name is taken, and returns its path (`dir`/name). The bytes go to
// a hidden temporary file in the same folder first, which takes the name only once they are all
// on disk; a name taken meanwhile by another writer is never replaced. Throws WriteError, with
// the system's reason, when the folder is missing, not writable or full; nothing is left then.
std::string WriteNewFile(const std::string& dir, const std::string& stem, const std::string& ext,
                         std::string_view bytes);

}  // namespace os
