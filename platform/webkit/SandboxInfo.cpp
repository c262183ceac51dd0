#include "webkit/SandboxInfo.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace webkit {
namespace {

// "webkit-<pid>-<n>" for this process's id.
bool OwnSandboxFolder(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

void RemoveSandboxInfo() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(g_get_user_runtime_dir()) / ".flatpak";
  const std::string prefix = "webkit-" + std::to_string(getpid()) + "-";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // A link of that name is not the engine's: it writes real folders.
    if (!entry.is_directory(error) || entry.is_symlink(error) ||
        !OwnSandboxFolder(entry.path().filename().string(), prefix))
      continue;
    fs::remove_all(entry.path(), error);
  }
  // Only when empty: the folder is shared with every sandboxed program of the user.
  fs::remove(folder, error);
}

void RemoveSandboxInfoAtExit() {
  static const bool registered = std::atexit(RemoveSandboxInfo) == 0;
  (void)registered;
}

}  // namespace webkit
