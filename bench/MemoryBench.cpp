// Memory of the program and of the engine's processes it started, at the captcha (a second
// after the captcha step has run), against the stand-in site: resident, private and
// proportional sizes summed over the processes, and the mappings that hold the most.
// Run under xvfb-run -a.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "ProcessTree.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

constexpr int kRuns = 5;
constexpr std::size_t kLargest = 8;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mb(long kb) { return kb / 1024.0; }

}  // namespace

int main() {
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const std::string host = StartStandin(standin);
  XDisplay display;
  std::vector<double> resident, privatePart, proportional, processes, files;
  std::map<std::string, std::vector<double>> byMapping, byProcess;
  for (int run = 0; run < kRuns; ++run) {
    ChildProcess program(PELVORIK_PATH, {"12345674"}, {{"PELVORIK_HOST", host}});
    WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 30000);
    if (!window) return std::fprintf(stderr, "the window did not appear\n"), 1;
    // The captcha step runs two seconds after the window is shown.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    std::vector<int> pids = bench::Descendants(program.Pid());
    pids.insert(pids.begin(), program.Pid());
    bench::Memory total;
    std::map<std::string, long> mappings;
    for (int pid : pids) {
      const bench::Memory memory = bench::MemoryOf(pid);
      byProcess[bench::NameOf(pid)].push_back(Mb(memory.residentKb));
      total.residentKb += memory.residentKb;
      total.privateKb += memory.privateKb;
      total.proportionalKb += memory.proportionalKb;
      total.fileKb += memory.fileKb;
      for (const auto& [name, kb] : memory.residentByMapping) mappings[name] += kb;
    }
    resident.push_back(Mb(total.residentKb));
    privatePart.push_back(Mb(total.privateKb));
    proportional.push_back(Mb(total.proportionalKb));
    processes.push_back(double(pids.size()));
    files.push_back(Mb(total.fileKb));
    for (const auto& [name, kb] : mappings) byMapping[name].push_back(Mb(kb));
    display.Close(window.id);
    program.Wait(10000);
  }
  std::printf(
      "memory at the captcha (median of %d runs): resident %.1f MB, private %.1f MB, "
      "proportional %.1f MB, %.0f processes\n",
      kRuns, Median(resident), Median(privatePart), Median(proportional), Median(processes));
  std::printf("  resident by process:");
  for (const auto& [name, values] : byProcess)
    std::printf(" %s %.1f MB;", name.c_str(), Median(values));
  std::printf("\n");
  std::vector<std::pair<double, std::string>> largest;
  for (auto& [name, values] : byMapping) {
    values.resize(kRuns);  // a mapping missing from a run counts as 0 there
    largest.emplace_back(Median(values), name);
  }
  std::sort(largest.rbegin(), largest.rend());
  // Libraries split into many files (the speech voices) summed as one.
  std::map<std::string, double> byFamily;
  for (const auto& [mb, name] : largest) byFamily[bench::FamilyOf(name)] += mb;
  largest.resize(std::min(largest.size(), kLargest));
  std::printf("  largest resident mappings, summed over the processes:");
  for (const auto& [mb, name] : largest) std::printf(" %s %.1f MB;", name.c_str(), mb);
  std::printf("\n");
  std::vector<std::pair<double, std::string>> families;
  for (const auto& [name, mb] : byFamily) families.emplace_back(mb, name);
  std::sort(families.rbegin(), families.rend());
  families.resize(std::min(families.size(), kLargest));
  std::printf("  resident in mapped files %.1f MB, the rest %.1f MB; largest libraries:",
              Median(files), Median(resident) - Median(files));
  for (const auto& [mb, name] : families) std::printf(" %s %.1f MB;", name.c_str(), mb);
  std::printf("\n");
  return 0;
}
