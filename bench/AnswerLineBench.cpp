// Time from the result picture drawn to its --json line written, in-process: for the stand-in's
// answer, and for an answer at the reading's bounds (10,000 two-cell rows: 1000 pairs, the text
// cut at 64 KiB). The line goes to /dev/null through the program's own line output.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FixtureServer.h"
#include "LookupScenario.h"
#include "Median.h"
#include "os/LineOutput.h"
#include "ui/Application.h"
#include "ui/MessagePump.h"
#include "webkit/WebBrowser.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

using bench::Median;

namespace {

// Milliseconds from the last draw of the result box before the line to the line written, per
// run; the line's size in the last. A line that came before any draw of the box has no start to
// measure from: it is dropped and counted in `dropped`.
std::vector<double> Measure(const Settings& settings, int runs, std::size_t& lineBytes,
                            int& dropped) {
  std::vector<double> ms;
  const int null = open("/dev/null", O_WRONLY);
  os::LineOutput output(null);
  for (int run = 0; run < runs; ++run) {
    RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
      std::optional<Clock::time_point> drawn;
      bool written = false;
      form.Image2.signal_draw().connect(
          [&](const Cairo::RefPtr<Cairo::Context>&) {
            drawn = Clock::now();
            return false;
          },
          false);
      form.OutcomeLines = [&](const std::string& line) {
        output.Write(line);
        if (drawn)
          ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *drawn).count());
        else
          ++dropped;
        lineBytes = line.size();
        written = true;
      };
      ui::PumpUntil([&] { return written; }, std::chrono::milliseconds(20000));
    });
  }
  close(null);
  return ms;
}

}  // namespace

int main() {
  // The page runs as it does in the program: without the engine's JIT compilers.
  webkit::RunScriptsWithoutJit();
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha"});
  std::size_t standinBytes = 0, boundBytes = 0;
  int standinDropped = 0, boundDropped = 0;
  const std::vector<double> standinMs =
      Measure(SiteSettings("http://" + testing_support::StartStandin(standin)), 7, standinBytes,
              standinDropped);

  testing_support::FixtureServer server;
  server.Add("/agenticod.html",
             "<!DOCTYPE html><html><body><form></form><form action=\"/answer.html\" "
             "method=\"post\"><input name=\"cod\"></form></body></html>");
  std::string rows;
  for (int i = 0; i < 10000; ++i)
    rows += "<tr><td>Eticheta " + std::to_string(i) + "</td><td>Valoarea " + std::to_string(i) +
            "</td></tr>";
  // In a short box, so that the page stays within what the capture takes.
  server.Add("/answer.html",
             "<!DOCTYPE html><html><body><div style=\"height:600px;overflow:hidden\"><table>" +
                 rows + "</table></div></body></html>");
  const std::vector<double> boundMs =
      Measure(SiteSettings(server.Url("")), 7, boundBytes, boundDropped);

  if (standinMs.empty() || boundMs.empty()) return std::fprintf(stderr, "lookup failed\n"), 1;
  std::printf(
      "answer line (medians): written %.1f ms after the result picture was drawn for the "
      "stand-in's answer (%zu bytes, %zu runs), %.1f ms for 10,000 rows (%zu bytes, %zu runs); "
      "dropped, the line before the draw: %d and %d\n",
      Median(standinMs), standinBytes, standinMs.size(), Median(boundMs), boundBytes,
      boundMs.size(), standinDropped, boundDropped);
  return 0;
}
