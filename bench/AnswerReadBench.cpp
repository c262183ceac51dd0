// How long reading an answer takes (the page's content in one call: its title, its pairs, its
// text), with the JIT off as the program runs the page, for answers at and past the reading's
// bounds: 10,000 two-cell rows, 100,000 rows, a text node of 30 MB without spaces in a two-cell
// row (in a box that is not laid out, and in one that is), and 20,000 nested levels. Medians of 7
// reads, each of a freshly loaded page. Run under xvfb-run -a.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Answer.h"
#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "LookupPage.h"
#include "Median.h"
#include "dom/Browser.h"
#include "dom/Interfaces.h"
#include "dom/Strings.h"
#include "ui/Application.h"
#include "webkit/WebBrowser.h"

using Clock = std::chrono::steady_clock;

using bench::Median;

namespace {

constexpr int kRuns = 7;

std::string Rows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i)
    rows += "<tr><td>Eticheta " + std::to_string(i) + "</td><td>Valoarea " + std::to_string(i) +
            "</td></tr>";
  // In a short box, so that the page stays as small as the stand-in's.
  return "<!DOCTYPE html><html><body><div style=\"height:600px;overflow:hidden\"><table>" + rows +
         "</table></div></body></html>";
}

// The node in a box whose contents are not laid out (content-visibility: hidden), so that the
// page is ready in a second; in a plain cell the engine's layout alone of a 30 MB word runs
// past the call limit, before the reading begins.
std::string LongNode(bool laidOut) {
  return "<!DOCTYPE html><html><body><div style=\"height:600px;overflow:hidden\"><table><tr>"
         "<td>Denumire</td><td>" +
         std::string(laidOut ? "<div>"
                             : "<div style=\"content-visibility:hidden;"
                               "contain-intrinsic-size:200px 20px\">") +
         std::string(30 << 20, 'x') + "</div></td></tr></table></div></body></html>";
}

std::string Nested(int levels) {
  std::string page = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < levels; ++i) page += "<div>";
  page += "Denumire SC EXEMPLU";
  for (int i = 0; i < levels; ++i) page += "</div>";
  return page + "</body></html>";
}

struct Read {
  double ms;
  std::size_t pairs, textBytes;
};

// Loads the page anew (a page of 30 MB takes its time), then times one read of it; a read that
// outlasts the call limit of 10 s is told as such, in `failed`.
bool ReadOnce(testing_support::BrowserHarness& harness, const std::string& url, Read& read,
              std::string& failed) {
  harness.browser.Navigate(dom::ToWide(url));
  if (!harness.WaitComplete(120000)) return false;
  auto document = dom::As<dom::Document>(harness.browser.Document());
  if (!document) return false;
  // The page laid out first, as the result step's picture leaves it before the answer is read.
  const auto laidOut = Clock::now();
  try {
    dom::As<dom::Element2>(document->body())->scrollHeight();
  } catch (const std::exception& e) {
    failed = std::string("laying the page out: ") + e.what();
    read = {std::chrono::duration<double, std::milli>(Clock::now() - laidOut).count(), 0, 0};
    return true;
  }
  const auto start = Clock::now();
  try {
    const Answer answer = ReadAnswer(*document, LookupPage{});
    read = {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            answer.fields.size(), answer.text.size()};
  } catch (const std::exception& e) {
    read = {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), 0, 0};
    failed = e.what();
  }
  return true;
}

}  // namespace

int main() {
  // As the program runs its pages.
  webkit::RunScriptsWithoutJit();
  ui::InitToolkit();
  testing_support::FixtureServer server;
  struct Page {
    const char* name;
    std::string path;
  };
  const Page pages[] = {{"10,000 rows", "/rows10k.html"},
                        {"100,000 rows", "/rows100k.html"},
                        {"a 30 MB text node without spaces", "/long.html"},
                        {"the same node laid out", "/long-laid-out.html"},
                        {"20,000 nested levels", "/nested.html"}};
  server.Add("/rows10k.html", Rows(10000));
  server.Add("/rows100k.html", Rows(100000));
  server.Add("/long.html", LongNode(false));
  server.Add("/long-laid-out.html", LongNode(true));
  server.Add("/nested.html", Nested(20000));
  testing_support::BrowserHarness harness;
  std::printf("reading the answer, JIT off (medians of %d reads):", kRuns);
  for (const Page& page : pages) {
    std::vector<double> ms;
    Read read{};
    std::string failed;
    for (int run = 0; run < kRuns && failed.empty(); ++run) {
      if (!ReadOnce(harness, server.Url(page.path), read, failed))
        return std::fprintf(stderr, "\n%s did not load\n", page.name), 1;
      ms.push_back(read.ms);
    }
    if (!failed.empty())
      std::printf(" %s failed after %.0f ms (%s);", page.name, read.ms, failed.c_str());
    else
      std::printf(" %s %.1f ms (%zu pairs, %zu bytes of text);", page.name, Median(ms), read.pairs,
                  read.textBytes);
    std::fflush(stdout);
  }
  std::printf("\n");
  return 0;
}
