#include "ProcessTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "webkit/PageProcess.h"

namespace testing_support {
namespace {

// The fields of /proc/PID/stat after the command name, from the state on; empty when the
// process is gone. Read through getline, which turns a process that ended meanwhile (the read
// fails with ESRCH) into an empty line rather than an exception.
std::vector<std::string> StatFields(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(stat.substr(close + 2));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1" gives "libLLVM-15.so.1"; anonymous mappings keep
// their bracketed names, or "[anon]".
std::string MappingName(const std::string& header) {
  std::istringstream in(header);
  std::string field;
  // Skips the address range, permissions, offset, device and inode; what is left is the name,
  // which may contain spaces.
  for (int i = 0; i < 5; ++i) in >> field;
  std::string path;
  std::getline(in, path);
  const auto start = path.find_first_not_of(' ');
  if (start == std::string::npos) return "[anon]";
  path = path.substr(start);
  if (path.rfind("/memfd:", 0) == 0) return "[memfd]";
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file on disk, not a memfd, a System V segment or a file since removed.
bool IsFile(const std::string& header) {
  const auto start = header.find(" /");
  if (start == std::string::npos) return false;
  const std::string path = header.substr(start + 1);
  const std::string deleted = " (deleted)";
  // The length is compared first because the subtraction below is unsigned and would wrap for a
  // path shorter than the suffix.
  return path.rfind("/memfd:", 0) != 0 && path.rfind("/SYSV", 0) != 0 &&
         !(path.size() > deleted.size() &&
           path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0);
}

}  // namespace

std::string FamilyOf(const std::string& mapping) {
  // Names that do not start with "lib" or have no ".so", such as "[heap]" or a font file, are
  // their own family.
  const auto so = mapping.find(".so");
  if (so == std::string::npos || mapping.rfind("lib", 0) != 0) return mapping;
  const std::string stem = mapping.substr(0, so);
  const auto part = stem.find('_');
  return part == std::string::npos ? stem : stem.substr(0, part) + "*";
}

std::vector<int> Descendants(int root) {
  const std::vector<long> below = webkit::ProcessesBelow(root);
  return {below.begin(), below.end()};
}

// Linux cuts this name to 15 characters, so a longer program name must be compared in its cut
// form.
std::string NameOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

long StatusKb(int pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  // Including the colon in the match keeps a field from matching a longer one that begins the same
  // way. The value must be a number, since std::stol throws otherwise.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return 0;
}

Memory MemoryOf(int pid) {
  Memory memory;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string mapping = "[anon]";
  bool file = false;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    // A mapping's header starts with its address range, which holds no colon before the name.
    if (colon == std::string::npos || line.find('-') < colon) {
      mapping = MappingName(line);
      file = IsFile(line);
      continue;
    }
    const std::string key = line.substr(0, colon);
    const long kb = std::atol(line.c_str() + colon + 1);
    // Keys are compared whole, so detail lines such as Pss_Dirty do not add to a total that
    // already includes them.
    if (key == "Rss") {
      memory.residentKb += kb;
      memory.residentByMapping[mapping] += kb;
      if (file) memory.fileKb += kb;
    } else if (key == "Pss") {
      memory.proportionalKb += kb;
    } else if (key == "Private_Clean" || key == "Private_Dirty") {
      memory.privateKb += kb;
    }
  }
  return memory;
}

long HeldKb(const std::vector<int>& pids) {
  // In a pagemap entry, bit 63 says that the page is in memory and bits 0 to 54 hold its frame
  // number.
  constexpr std::uint64_t kPresent = 1ull << 63, kFrame = (1ull << 55) - 1;
  const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
  std::unordered_set<std::uint64_t> frames;
  bool hidden = false;
  for (int pid : pids) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const int pagemap = open((proc + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) continue;
    // Only mappings with resident pages are read: the engine reserves address space by the
    // gigabyte and touches little of it.
    std::ifstream smaps(proc + "/smaps");
    std::uint64_t start = 0, end = 0;
    std::vector<std::uint64_t> entries;
    for (std::string line; std::getline(smaps, line);) {
      const auto colon = line.find(':');
      if (colon == std::string::npos || line.find('-') < colon) {
        std::sscanf(line.c_str(), "%lx-%lx", &start, &end);
        continue;
      }
      if (line.compare(0, colon, "Rss") != 0 || std::atol(line.c_str() + colon + 1) == 0) continue;
      const std::uint64_t page = sysconf(_SC_PAGESIZE);
      entries.resize((end - start) / page);
      // The file has one 8-byte entry per virtual page. With 4096-byte pages, the range
      // 0x7000-0xa000 reads 3 entries from offset 7 * 8 = 56.
      const ssize_t bytes = pread(pagemap, entries.data(), entries.size() * sizeof entries[0],
                                  static_cast<off_t>(start / page * sizeof entries[0]));
      // The cast keeps the division signed: a failed read gives -1 / 8 = 0 and no entries, where
      // an unsigned division would give a huge count.
      for (ssize_t i = 0; i < bytes / static_cast<ssize_t>(sizeof entries[0]); ++i) {
        if (!(entries[i] & kPresent)) continue;
        // A present page with frame number zero means that the kernel withholds the numbers. All
        // pages would then fall together in the set, so the total is given up.
        if ((entries[i] & kFrame) == 0) hidden = true;
        frames.insert(entries[i] & kFrame);
      }
    }
    close(pagemap);
  }
  return hidden ? -1 : static_cast<long>(frames.size()) * pageKb;
}

std::vector<int> Tree(int root, int skip) {
  std::vector<int> tree{root};
  std::vector<int> skipped;
  if (skip > 0) {
    skipped = Descendants(skip);
    skipped.push_back(skip);
  }
  // With 10 above 11 and 12, and 13 below 12, Tree(10, 12) gives 10 and 11. The root stays in even
  // when it equals `skip`.
  for (int pid : Descendants(root))
    if (std::find(skipped.begin(), skipped.end(), pid) == skipped.end()) tree.push_back(pid);
  return tree;
}

double CpuSeconds(int pid) {
  const std::vector<std::string> field = StatFields(pid);
  // After the name: state is field 3; utime, stime, cutime, cstime are fields 14 to 17.
  if (field.size() < 15) return 0;
  double ticks = 0;
  for (int i = 11; i <= 14; ++i) ticks += std::stod(field[i]);
  return ticks / double(sysconf(_SC_CLK_TCK));
}

double TreeCpuSeconds(int root) {
  double seconds = 0;
  for (const int pid : Tree(root)) seconds += CpuSeconds(pid);
  return seconds;
}

}  // namespace testing_support
