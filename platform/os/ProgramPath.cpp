#include "os/ProgramPath.h"

#include <filesystem>
#include <system_error>

namespace os {

std::string BesideProgram(const std::string& relative) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  return (program.parent_path() / relative).lexically_normal().string();
}

}  // namespace os
