// The tiled whole-page capture in the program's 329 x 57 viewport against one full-document
// render by the engine, on a text-and-table page and a flat-colour page of 1200 x 2000, with
// what bounds the capture: the number of renders, the cost of one viewport render and of the
// script round trips per tile; and pages of 20000 x 20000 and 900 x 200000, captured where the
// captcha and the result are cut, with the peak memory each capture takes. Run under
// xvfb-run -a.
// Options: --runs N (captures whose median is told, 7 by default) and the sets to measure, any
// of text, flat and large (all three by default).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "Pictures.h"
#include "ProcessTree.h"
#include "WebUtils.h"
#include "ui/Application.h"
#include "webkit/WebBrowser.h"

namespace {

// Captures a median is taken of; set by --runs.
int runs = 7;

std::string TextPage() { return testing_support::LongTextPage(1200, 2000, 12, 60); }

std::string FlatPage() {
  std::string html =
      "<!DOCTYPE html><html><head><style>html,body{margin:0}div{position:absolute;"
      "width:40px;height:40px}</style></head><body style=\"width:1200px;height:2000px\">";
  char block[128];
  for (int row = 0; row < 50; ++row)
    for (int column = 0; column < 30; ++column) {
      std::snprintf(block, sizeof block,
                    "<div style=\"left:%dpx;top:%dpx;background:rgb(%d,%d,%d)\"></div>",
                    column * 40, row * 40, column * 8, row * 5, (row + column) * 3 % 256);
      html += block;
    }
  return html + "</body></html>";
}

// CPU seconds that this program's page processes have used so far, from /proc.
double PageProcessCpu() {
  double seconds = 0;
  for (const int pid : testing_support::Descendants(getpid()))
    if (testing_support::NameOf(pid) == "WebKitWebProces")
      seconds += testing_support::CpuSeconds(pid);
  return seconds;
}

double MedianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Measure(const char* name, const std::string& html) {
  testing_support::FixtureServer server;
  server.Add("/page.html", html);
  testing_support::BrowserHarness harness;
  if (!harness.Load(server.Url("/page.html"))) {
    std::printf("%s: the page did not load\n", name);
    return;
  }
  webkit::WebBrowser& browser = harness.browser;
  // One warm-up of each, so that neither pays for the first layout and paint.
  CapturePageScaled(browser, 1.0);
  browser.SnapshotDocument();

  int width = 0, height = 0;
  const std::clock_t cpuBefore = std::clock();
  const double pageCpuBefore = PageProcessCpu();
  const std::uint64_t callsBefore = browser.ScriptCalls();
  const double capture = MedianMs([&] {
    const gfx::Bitmap shot = CapturePageScaled(browser, 1.0);
    width = shot.Width();
    height = shot.Height();
  });
  const double callsPerCapture = double(browser.ScriptCalls() - callsBefore) / runs;
  const double cpuPerCapture = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC / runs;
  const double pageCpuPerCapture = 1000.0 * (PageProcessCpu() - pageCpuBefore) / runs;
  const double document = MedianMs([&] { browser.SnapshotDocument(); });

  // The parts of one tile: a viewport render, a scroll write, a read of a position.
  std::shared_ptr<dom::Element2> element;
  GetScrollElement(browser, element);
  std::shared_ptr<dom::ElementRender> render;
  dom::QueryInterface<dom::ElementRender>(element, render);
  gfx::Bitmap target(width + 2, height + 2);
  constexpr int kParts = 50;
  const auto perPart = [&](const std::function<void(int)>& part) {
    return MedianMs([&] {
             for (int i = 0; i < kParts; ++i) part(i);
           }) /
           kParts;
  };
  const double renderMs = perPart([&](int) { render->DrawToDC(target); });
  const double writeMs = perPart([&](int i) { element->setScrollTop((i % 30) * 53); });
  const double readMs = perPart([&](int) { element->scrollTop(); });
  element->setScrollTop(0);
  const int columns = (width - 329 + 324) / 325 + 1, rows = (height - 57 + 52) / 53 + 1;

  std::printf(
      "%s page %dx%d: capture %.1f ms, full-document render %.1f ms, ratio %.2f; %d renders "
      "(%d x %d), %.0f script calls, %.1f ms CPU here and %.1f ms in the page process a capture; "
      "viewport render %.2f ms, scroll "
      "write %.2f ms, position read %.2f ms\n",
      name, width, height, capture, document, capture / document, columns * rows, columns, rows,
      callsPerCapture, cpuPerCapture, pageCpuPerCapture, renderMs, writeMs, readMs);
}

// Resident kB of this process now, or its peak since the last ResetPeak.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string name = field;
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, name.size(), name) == 0) return std::stol(line.substr(name.size()));
  return -1;
}

// Lowers VmHWM to the resident size now, so that each capture reports its own peak.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A page larger than a snapshot holds whole, captured where the captcha and the result region
// are cut: the time of each and the peak of this process's memory above what it held before.
void MeasureLarge(int pageWidth, int pageHeight) {
  testing_support::FixtureServer server;
  char html[512];
  std::snprintf(html, sizeof html,
                "<!DOCTYPE html><html><head><style>html,body{margin:0}</style></head><body>"
                "<div style=\"width:%dpx;height:%dpx;background:linear-gradient(#fff,#468)\">"
                "<img src=\"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEA"
                "AAIBRAA7\" width=\"204\" height=\"54\" style=\"position:absolute;left:230px;"
                "top:493px\"></div></body></html>",
                pageWidth, pageHeight);
  server.Add("/large.html", html);
  testing_support::BrowserHarness harness;
  if (!harness.Load(server.Url("/large.html"))) {
    std::printf("page %dx%d: the page did not load\n", pageWidth, pageHeight);
    return;
  }
  webkit::WebBrowser& browser = harness.browser;
  const auto measure = [&](const char* cut, const CropRect& need) {
    CapturePageScaled(browser, 1.0, need);
    int width = 0, height = 0;
    long peakKb = 0, aboveKb = 0;
    const std::uint64_t callsBefore = browser.ScriptCalls();
    const double ms = MedianMs([&] {
      ResetPeak();
      const long beforeKb = StatusKb("VmRSS:");
      const gfx::Bitmap shot = CapturePageScaled(browser, 1.0, need);
      width = shot.Width();
      height = shot.Height();
      peakKb = std::max(peakKb, StatusKb("VmHWM:"));
      aboveKb = std::max(aboveKb, StatusKb("VmHWM:") - beforeKb);
    });
    const TPoint size = GetPageSize(browser);
    std::printf(
        "page %dx%d, %s: capture %.1f ms, snapshot %dx%d, %.0f script calls, peak resident "
        "%.1f MB, %.1f MB above the start\n",
        size.X, size.Y, cut, ms, width, height, double(browser.ScriptCalls() - callsBefore) / runs,
        peakKb / 1024.0, aboveKb / 1024.0);
  };
  measure("captcha", CaptchaAt(LookupPage{}, 230, 493));
  measure("result region", LookupPage{}.ResultRegion);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> sets;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "text") == 0 || std::strcmp(argv[i], "flat") == 0 ||
               std::strcmp(argv[i], "large") == 0) {
      sets.emplace_back(argv[i]);
    } else {
      std::fprintf(stderr, "usage: capture_bench [--runs N] [text] [flat] [large]\n");
      return 2;
    }
  }
  if (sets.empty()) sets = {"text", "flat", "large"};
  const auto wanted = [&](const char* set) {
    return std::find(sets.begin(), sets.end(), set) != sets.end();
  };
  webkit::RunScriptsWithoutJit();
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  std::printf("median of %d runs each\n", runs);
  if (wanted("text")) Measure("text", TextPage());
  if (wanted("flat")) Measure("flat", FlatPage());
  if (wanted("large")) {
    MeasureLarge(20000, 20000);
    MeasureLarge(900, 200000);
  }
  return 0;
}
