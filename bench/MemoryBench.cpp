// Memory at the captcha against the stand-in site, of the program with every engine process
// below it (the sandbox's included), beside the browsers installed here (surf and GNOME Web on
// the same engine, Chromium) showing the same page in the same rounds:
// - held: the physical page frames the process tree maps, each counted once however many of
//   its processes map it (from /proc/PID/pagemap; needs root). This is what the tree costs
//   the machine, and it does not move when other programs map the same libraries.
// - resident: the processes' resident sizes summed, which counts every shared page once per
//   process that maps it.
// - CPU: the user and system time of the tree's processes (and of the children they reaped).
// The memory is measured a second after the captcha picture is on screen, the CPU then and again
// five seconds after, when what the capture left running has ended (scrollbars that it showed
// fade out over about four seconds). Proportional and private sizes are left out: they split or
// keep a shared page by how many processes of the whole machine map it at that moment, so they
// move with whatever else runs.
// Run under xvfb-run -a.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "Median.h"
#include "OnScreen.h"
#include "PrivateDisplay.h"
#include "ProcessTree.h"
#include "XDisplay.h"

using namespace testing_support;
using bench::Median;

namespace {

constexpr int kRuns = 7;
constexpr std::size_t kLargest = 8;

double Mb(long kb) { return kb / 1024.0; }

struct Figures {
  std::vector<double> held, resident, processes, files, cpu, cpuLater;
  std::map<std::string, std::vector<double>> byMapping, byProcess;
};

// Starts the program, waits for the captcha picture in its window and a second more, and
// measures its tree; its CPU again four seconds later. False when the picture did not appear.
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
  double cpu = 0;
  for (int pid : pids) cpu += testing_support::CpuSeconds(pid);
  figures.cpu.push_back(cpu * 1000);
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
  std::this_thread::sleep_for(std::chrono::seconds(4));
  figures.cpuLater.push_back(testing_support::TreeCpuSeconds(program.Pid()) * 1000);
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

// The program against a lookup page that takes 50 MB more every 100 ms, with the page's memory
// at its default limit: the largest resident size its page process reached before it was
// ended, and when that was, from the program's start. False when the page was not ended within
// 30 s.
bool PeakOfAnAllocatingPage(const std::string& options, double& peakMb, double& endedMs) {
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--lookup-script", options});
  const std::string site = "http://" + StartStandin(standin);
  const auto start = std::chrono::steady_clock::now();
  ChildProcess program(PELVORIK_PATH, {"12345674"}, {{"PELVORIK_SITE", site}});
  long peakKb = 0;
  bool seen = false;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    long pageKb = -1;
    for (int pid : testing_support::Descendants(program.Pid()))
      if (testing_support::NameOf(pid) == "WebKitWebProces")
        pageKb = std::max(pageKb, testing_support::StatusKb(pid, "VmRSS"));
    peakKb = std::max(peakKb, pageKb);
    // Past what a page holds at rest; then gone, or back to what a new one holds.
    if (peakKb > 512 * 1024) seen = true;
    if (seen && pageKb < 256 * 1024) {
      endedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
      peakMb = Mb(peakKb);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

// With another program's path as its argument (an earlier build, say), that program is measured
// too, in the same rounds.
int main(int argc, char** argv) {
  const std::string other = argc > 1 ? argv[1] : "";
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const std::string site = "http://" + StartStandin(standin);
  XDisplay display;
  const bench::Picture picture = bench::FetchPicture(site + "/kaptcha.jpg");
  const TempDir profiles;
  std::string skipped;
  const std::vector<bench::Peer> peers =
      bench::Peers(site + "/agenticod.html?pagina=domenii", profiles.Path(), skipped);
  Figures program, earlier;
  std::vector<Figures> browsers(peers.size());
  int missed = 0;
  // Interleaved, so that the machine's load falls on all alike.
  for (int run = 0; run < kRuns; ++run) {
    if (!Measure(display, picture, PELVORIK_PATH, {"12345674"}, {{"PELVORIK_SITE", site}}, program))
      ++missed;
    if (!other.empty() &&
        !Measure(display, picture, other, {"12345674"}, {{"PELVORIK_SITE", site}}, earlier))
      ++missed;
    for (std::size_t i = 0; i < peers.size(); ++i)
      if (!Measure(display, picture, peers[i].path, peers[i].args, peers[i].env, browsers[i]))
        ++missed;
  }
  double peakMb = 0, endedMs = 0;
  if (PeakOfAnAllocatingPage("allocate", peakMb, endedMs))
    std::printf(
        "a page that takes 50 MB every 100 ms, limit 1024 MB: its process peaked at "
        "%.0f MB resident and was ended %.0f ms after the program started\n",
        peakMb, endedMs);
  else
    std::printf("a page that takes 50 MB every 100 ms: not ended within 30 s\n");
  if (Median(program.held) < 0) std::printf("held memory needs root (/proc/PID/pagemap)\n");
  std::printf(
      "memory at the captcha (median of %zu runs): held %.1f MB, resident %.1f MB summed over %.0f "
      "processes; CPU from exec to a second after the captcha, all processes, %.0f ms, to five "
      "seconds after %.0f ms\n",
      program.held.size(), Median(program.held), Median(program.resident),
      Median(program.processes), Median(program.cpu), Median(program.cpuLater));
  PrintDetails(program);
  if (!other.empty())
    std::printf(
        "%s in the same rounds: held %.1f MB, resident %.1f MB, CPU %.0f ms, to five seconds after "
        "%.0f ms; this build holds %.2f of its memory and takes %.2f and %.2f of its CPU\n",
        other.c_str(), Median(earlier.held), Median(earlier.resident), Median(earlier.cpu),
        Median(earlier.cpuLater), Median(program.held) / Median(earlier.held),
        Median(program.cpu) / Median(earlier.cpu),
        Median(program.cpuLater) / Median(earlier.cpuLater));
  for (std::size_t i = 0; i < peers.size(); ++i) {
    Figures& browser = browsers[i];
    std::printf(
        "%s (%s) on the same page: held %.1f MB, resident %.1f MB summed over %.0f processes, CPU "
        "%.0f ms, to five seconds after %.0f ms (median of %zu runs); the program holds %.2f of "
        "its memory and takes %.2f and %.2f of its CPU\n",
        peers[i].name.c_str(), peers[i].path.c_str(), Median(browser.held),
        Median(browser.resident), Median(browser.processes), Median(browser.cpu),
        Median(browser.cpuLater), browser.held.size(), Median(program.held) / Median(browser.held),
        Median(program.cpu) / Median(browser.cpu),
        Median(program.cpuLater) / Median(browser.cpuLater));
    PrintDetails(browser);
  }
  if (!skipped.empty()) std::printf("peers %s\n", skipped.c_str());
  if (missed) std::printf("runs whose captcha never showed, left out: %d\n", missed);
  return 0;
}
