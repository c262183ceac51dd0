#include "webkit/PageProcess.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace webkit {
namespace {

// The kernel keeps 15 characters of a process name.
constexpr const char* kPageProcessName = "WebKitWebProces";

struct ProcessInfo {
  std::string name;
  long parent = 0;
  int pidLevels = 0;  // how many process-id namespaces see it: 2 or more inside the sandbox
};

ProcessInfo ReadInfo(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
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
  return info;
}

// The numeric entries of a /proc folder.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    char* end = nullptr;
    if (std::strtol(entry->d_name, &end, 10) > 0 && *end == '\0') names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

// The children of `pid`, each thread's, from the kernel's own lists; false where the kernel
// keeps none.
bool Children(long pid, std::vector<long>& children) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
  bool listed = false;
  for (const std::string& task : Entries(tasks)) {
    std::ifstream list(tasks + task + "/children");
    listed |= list.is_open();
    for (long child; list >> child;) children.push_back(child);
  }
  return listed;
}

// Every process below `pid`, with what its status says. Walking down reads a few small files;
// the status of every process on the machine is read only where the kernel keeps no lists of
// children.
std::map<long, ProcessInfo> Below(long pid, bool everyProcess = false) {
  std::map<long, ProcessInfo> below;
  std::vector<long> pending;
  if (everyProcess || !Children(pid, pending)) {
    std::map<long, ProcessInfo> all;
    for (const std::string& entry : Entries("/proc")) all[std::stol(entry)] = ReadInfo(entry);
    for (const auto& [id, info] : all) {
      long up = info.parent;
      for (int depth = 0; depth < 64 && up > 1 && up != pid; ++depth) {
        const auto found = all.find(up);
        up = found == all.end() ? 0 : found->second.parent;
      }
      if (up == pid && !info.name.empty()) below[id] = info;
    }
    return below;
  }
  for (std::size_t next = 0; next < pending.size(); ++next) {
    const long child = pending[next];
    if (below.count(child)) continue;
    ProcessInfo info = ReadInfo(std::to_string(child));
    if (info.name.empty()) continue;  // gone meanwhile
    below[child] = std::move(info);
    Children(child, pending);
  }
  return below;
}

}  // namespace

std::vector<long> PageProcessIds() {
  std::vector<long> pids;
  for (const auto& [pid, info] : Below(getpid()))
    if (info.name == kPageProcessName) pids.push_back(pid);
  return pids;
}

std::vector<long> ProcessesBelow(long pid, bool everyProcess) {
  std::vector<long> pids;
  for (const auto& entry : Below(pid, everyProcess)) pids.push_back(entry.first);
  return pids;
}

long OwnMemoryKb(long pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long size = 0, resident = 0, shared = 0;
  if (!(statm >> size >> resident >> shared)) return -1;
  return (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024);
}

PageSandbox PageProcessSandbox() {
  PageSandbox result = PageSandbox::kNoPageProcess;
  for (const auto& [pid, info] : Below(getpid())) {
    if (info.name != kPageProcessName) continue;
    if (info.pidLevels < 2) return PageSandbox::kOff;
    result = PageSandbox::kOn;
  }
  return result;
}

}  // namespace webkit
