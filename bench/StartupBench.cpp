// Time from process start to the window on screen, against the stand-in site, and the peak
// memory of the program and of the engine's processes it started. Run under xvfb-run -a.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Median.h"
#include "ProcessTree.h"
#include "XDisplay.h"

using namespace testing_support;
using bench::Median;
using Clock = std::chrono::steady_clock;

namespace {}  // namespace

int main() {
  ChildProcess standin(STANDIN_PATH, {"--port", "0"});
  const std::string host = StartStandin(standin);
  XDisplay display;
  std::vector<double> shownMs, programMb, engineMb;
  for (int run = 0; run < 7; ++run) {
    const auto start = Clock::now();
    ChildProcess program(PELVORIK_PATH, {"12345674"}, {{"PELVORIK_HOST", host}});
    WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 30000);
    if (!window) return std::fprintf(stderr, "the window did not appear\n"), 1;
    shownMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // Let the first captcha step run, so the peak covers a snapshot too.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    long engineKb = 0;
    for (int pid : testing_support::Descendants(program.Pid()))
      engineKb += testing_support::StatusKb(pid, "VmHWM");
    programMb.push_back(testing_support::StatusKb(program.Pid(), "VmHWM") / 1024.0);
    engineMb.push_back(engineKb / 1024.0);
    display.Close(window.id);
    program.Wait(10000);
  }
  std::printf("start to window shown: median %.0f ms over %zu runs\n", Median(shownMs),
              shownMs.size());
  std::printf("peak memory: program %.1f MB, its engine processes %.1f MB (medians)\n",
              Median(programMb), Median(engineMb));
  return 0;
}
