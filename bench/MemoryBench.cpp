// Memory at the captcha against the stand-in site, of the program with every engine process
// below it (the sandbox's included), beside surf's, the browser on the same engine, showing the
// same page in the same run:
// - held: the physical page frames the process tree maps, each counted once however many of
//   its processes map it (from /proc/PID/pagemap; needs root). This is what the tree costs
//   the machine, and it does not move when other programs map the same libraries.
// - resident: the processes' resident sizes summed, which counts every shared page once per
//   process that maps it.
// Both are measured a second after the captcha picture is on screen. Proportional and private
// sizes are left out: they split or keep a shared page by how many processes of the whole
// machine map it at that moment, so they move with whatever else runs.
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
#include "OnScreen.h"
#include "ProcessTree.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

constexpr int kRuns = 5;
constexpr std::size_t kLargest = 8;

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mb(long kb) { return kb / 1024.0; }

struct Figures {
  std::vector<double> held, resident, processes, files;
  std::map<std::string, std::vector<double>> byMapping, byProcess;
};

// Starts the program, waits for the captcha picture in its window and a second more, and
// measures its tree. False when the picture did not appear.
bool Measure(XDisplay& display, const bench::Picture& picture, const std::string& path,
             const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
             Figures& figures) {
  // What an earlier window left on the screen must not pass for this one's picture.
  display.Wipe();
  ChildProcess program(path, args, env);
  WindowBox window;
  if (bench::MsUntilShown(display, program.Pid(), picture, std::chrono::steady_clock::now(), 30000,
                          &window) < 0)
    return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const std::vector<int> pids = testing_support::Tree(program.Pid());
  figures.held.push_back(Mb(testing_support::HeldKb(pids)));
  long resident = 0, files = 0;
  std::map<std::string, long> mappings;
  for (int pid : pids) {
    const testing_support::Memory memory = testing_support::MemoryOf(pid);
    figures.byProcess[testing_support::NameOf(pid)].push_back(Mb(memory.residentKb));
    resident += memory.residentKb;
    files += memory.fileKb;
    for (const auto& [name, kb] : memory.residentByMapping) mappings[name] += kb;
  }
  figures.resident.push_back(Mb(resident));
  figures.files.push_back(Mb(files));
  figures.processes.push_back(double(pids.size()));
  for (const auto& [name, kb] : mappings) figures.byMapping[name].push_back(Mb(kb));
  display.Close(window.id);
  program.Wait(5000);
  return true;
}

void PrintDetails(Figures& figures) {
  std::printf("  resident by process:");
  for (const auto& [name, values] : figures.byProcess)
    std::printf(" %s %.1f MB;", name.c_str(), Median(values));
  std::printf("\n");
  std::vector<std::pair<double, std::string>> largest;
  for (auto& [name, values] : figures.byMapping) {
    values.resize(figures.resident.size());  // a mapping missing from a run counts as 0 there
    largest.emplace_back(Median(values), name);
  }
  std::sort(largest.rbegin(), largest.rend());
  // Libraries split into many files (the speech voices) summed as one.
  std::map<std::string, double> byFamily;
  for (const auto& [mb, name] : largest) byFamily[testing_support::FamilyOf(name)] += mb;
  largest.resize(std::min(largest.size(), kLargest));
  std::printf("  largest resident mappings, summed over the processes:");
  for (const auto& [mb, name] : largest) std::printf(" %s %.1f MB;", name.c_str(), mb);
  std::printf("\n");
  std::vector<std::pair<double, std::string>> families;
  for (const auto& [name, mb] : byFamily) families.emplace_back(mb, name);
  std::sort(families.rbegin(), families.rend());
  families.resize(std::min(families.size(), kLargest));
  std::printf("  resident in mapped files %.1f MB, the rest %.1f MB; largest libraries:",
              Median(figures.files), Median(figures.resident) - Median(figures.files));
  for (const auto& [mb, name] : families) std::printf(" %s %.1f MB;", name.c_str(), mb);
  std::printf("\n");
}

}  // namespace

int main() {
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const std::string site = "http://" + StartStandin(standin);
  XDisplay display;
  const bench::Picture picture = bench::FetchPicture(site + "/kaptcha.jpg");
  const std::string surf = bench::Installed("surf");
  Figures program, browser;
  // Interleaved, so that the machine's load falls on both alike.
  for (int run = 0; run < kRuns; ++run) {
    if (!Measure(display, picture, PELVORIK_PATH, {"12345674"}, {{"PELVORIK_SITE", site}}, program))
      return std::fprintf(stderr, "the captcha did not appear\n"), 1;
    if (!surf.empty() &&
        !Measure(display, picture, surf, {site + "/agenticod.html?pagina=domenii"}, {}, browser))
      return std::fprintf(stderr, "surf did not show the page\n"), 1;
  }
  if (Median(program.held) < 0) std::printf("held memory needs root (/proc/PID/pagemap)\n");
  std::printf(
      "memory at the captcha (median of %d runs): held %.1f MB, resident %.1f MB summed over %.0f "
      "processes\n",
      kRuns, Median(program.held), Median(program.resident), Median(program.processes));
  PrintDetails(program);
  if (surf.empty()) {
    std::printf("surf: skipped, no surf on this machine (scripts/setup installs it)\n");
    return 0;
  }
  std::printf(
      "surf (%s) on the same page: held %.1f MB, resident %.1f MB summed over %.0f processes; "
      "the program holds %.2f of surf's\n",
      surf.c_str(), Median(browser.held), Median(browser.resident), Median(browser.processes),
      Median(program.held) / Median(browser.held));
  PrintDetails(browser);
  return 0;
}
