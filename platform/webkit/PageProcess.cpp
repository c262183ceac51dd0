#include "webkit/PageProcess.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace webkit {
namespace {

// The kernel keeps 15 characters of a process name.
constexpr const char* kPageProcessName = "WebKitWebProces";

struct ProcessInfo {
  std::string name;
  long parent = 0;
  int pidLevels = 0;  // how many process-id namespaces see it: 2 or more inside the sandbox
};

std::map<long, ProcessInfo> Processes() {
  std::map<long, ProcessInfo> all;
  DIR* proc = opendir("/proc");
  if (!proc) return all;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
    ProcessInfo info;
    for (std::string line; std::getline(status, line);) {
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      if (key == "Name:") {
        fields >> info.name;
      } else if (key == "PPid:") {
        fields >> info.parent;
      } else if (key == "NSpid:") {
        for (long level; fields >> level;) ++info.pidLevels;
      }
    }
    if (!info.name.empty()) all[pid] = info;
  }
  closedir(proc);
  return all;
}

bool Below(const std::map<long, ProcessInfo>& all, long pid, long ancestor) {
  for (int depth = 0; depth < 64 && pid > 1; ++depth) {
    const auto found = all.find(pid);
    if (found == all.end()) return false;
    pid = found->second.parent;
    if (pid == ancestor) return true;
  }
  return false;
}

}  // namespace

std::vector<long> PageProcessIds() {
  const auto all = Processes();
  std::vector<long> pids;
  for (const auto& [pid, info] : all)
    if (info.name == kPageProcessName && Below(all, pid, getpid())) pids.push_back(pid);
  return pids;
}

long OwnMemoryKb(long pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long size = 0, resident = 0, shared = 0;
  if (!(statm >> size >> resident >> shared)) return -1;
  return (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024);
}

PageSandbox PageProcessSandbox() {
  const auto all = Processes();
  const long self = getpid();
  PageSandbox result = PageSandbox::kNoPageProcess;
  for (const auto& [pid, info] : all) {
    if (info.name != kPageProcessName || !Below(all, pid, self)) continue;
    if (info.pidLevels < 2) return PageSandbox::kOff;
    result = PageSandbox::kOn;
  }
  return result;
}

}  // namespace webkit
