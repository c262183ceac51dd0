// What benchmarks and tests read about a running program and the processes it started, from /proc.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Every process below `root`, at any depth (the engine starts its helpers through a launcher).
std::vector<int> Descendants(int root);

// CPU seconds, user and system, that process `pid` and the children it reaped have used; 0
// when it is gone.
double CpuSeconds(int pid);

// The process's command name ("pelvorik", "WebKitWebProces").
std::string NameOf(int pid);

// A field of /proc/PID/status in kB ("VmHWM", "VmRSS"); 0 when it cannot be read.
long StatusKb(int pid, const std::string& field);

// Resident memory of one process in kB, from its mappings.
struct Memory {
  long residentKb = 0;
  long privateKb = 0;       // resident pages no other process maps
  long proportionalKb = 0;  // resident pages, each shared one divided among its users
  long fileKb = 0;          // resident pages of mapped files: libraries, fonts, data
  // Resident kB by what is mapped: a file's name, or "[heap]", "[anon]" and the like.
  std::map<std::string, long> residentByMapping;
};

// The library a mapping belongs to, for summing a library split into parts:
// "libflite_cmu_us_kal.so.1" gives "libflite*", "libLLVM-15.so.1" gives "libLLVM-15".
std::string FamilyOf(const std::string& mapping);

// Empty when the process is gone or its mappings cannot be read.
Memory MemoryOf(int pid);

// The physical memory that the processes hold together, in kB: every resident page frame
// mapped by any of them, each counted once however many of them map it (from
// /proc/PID/pagemap, whose frame numbers only root may read). Unlike the sum of their resident
// sizes it counts a shared library once; unlike the proportional size it does not move when
// other programs on the machine map the same pages. -1 when the frame numbers are hidden.
long HeldKb(const std::vector<int>& pids);

// `root` and every process below it, at any depth, except `skip` and the processes below it.
std::vector<int> Tree(int root, int skip = 0);

// CpuSeconds of `root` and every process below it, summed.
double TreeCpuSeconds(int root);

}  // namespace testing_support
