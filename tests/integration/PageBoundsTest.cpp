// Pages held to a bound on the real engine: one that keeps loading itself is followed a few
// times and then refused, with the requests the site sees counted; one held still navigates no
// more; one that takes memory without end is ended at the limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "ProcessTree.h"
#include "Wait.h"
#include "dom/Strings.h"
#include "webkit/PageProcess.h"
#include "webkit/WebBrowser.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;
using testing_support::WaitFor;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFollowed = 5;

std::string Page(const std::string& head, const std::string& script) {
  return "<!DOCTYPE html><html><head>" + head + "</head><body><p>Pagina</p><script>" + script +
         "</script></body></html>";
}

struct Loop {
  const char* name;
  std::string page;
};

// Each keeps loading itself for as long as it is let.
const Loop kLoops[] = {
    {"MetaRefresh", Page("<meta http-equiv=\"refresh\" content=\"0\">", "")},
    {"Reload", Page("", "setTimeout(() => location.reload(), 100);")},
    {"MoveToItself",
     Page("", "setTimeout(() => { location.href = '/page.html?' + Math.random(); }, 0);")},
    {"HistoryGo", Page("", "setTimeout(() => history.go(0), 50);")},
};

void PrintTo(const Loop& loop, std::ostream* out) { *out << loop.name; }

class LoadsItself : public ::testing::TestWithParam<Loop> {};

TEST_P(LoadsItself, IsFollowedFiveTimesThenRefusedWithOneMessage) {
  FixtureServer server;
  server.Add("/page.html", GetParam().page);
  server.Add("/other.html", Page("", ""));
  BrowserHarness harness;
  std::vector<std::string> told;
  harness.browser.OnNavigationRefused = [&](const webkit::Failure& f) {
    told.push_back(f.message);
  };
  const std::uint64_t since = harness.browser.Serial();
  harness.browser.Navigate(dom::ToWide(server.Url("/page.html")));
  ASSERT_TRUE(WaitFor([&] { return !told.empty(); }, 15000));
  // The site saw the program's load and the page's five; nothing comes after the refusal.
  EXPECT_EQ(server.Requests("/page.html"), 1 + kFollowed);
  WaitFor([] { return false; }, 700);
  EXPECT_EQ(server.Requests("/page.html"), 1 + kFollowed);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(std::regex_match(told[0], std::regex(R"(The site keeps reloading the page \(6 loads )"
                                                   R"(in [0-9.]+ seconds?\), so the program )"
                                                   R"(stopped following it\.)")))
      << told[0];
  const webkit::Failure* failure = harness.browser.FailureSince(since);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->message, told[0]);
  // The last page followed stays, whole.
  EXPECT_TRUE(WaitFor([&] { return harness.browser.ReadyState() == dom::kComplete; }, 5000));
  EXPECT_TRUE(harness.browser.Document());
  // The program's next navigation is followed, and so is the page's own after it.
  ASSERT_TRUE(harness.Load(server.Url("/other.html")));
  EXPECT_EQ(server.Requests("/other.html"), 1);
  std::printf("[ loop     ] %-14s %s\n", GetParam().name, told[0].c_str());
}

INSTANTIATE_TEST_SUITE_P(Pages, LoadsItself, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that reloads itself once, or moves once to another, is an ordinary page.
TEST(PageBounds, OneReloadOrOneMoveIsFollowedWithoutAWord) {
  struct Case {
    const char* name;
    std::string page;
    int requests;  // of /page.html
  };
  const Case cases[] = {
      {"reload once",
       Page("",
            "if (!sessionStorage.getItem('r')) { sessionStorage.setItem('r', '1'); "
            "location.reload(); }"),
       2},
      {"move once", Page("", "location.replace('/second.html');"), 1},
      {"refresh once", Page("<meta http-equiv=\"refresh\" content=\"0; url=/second.html\">", ""),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureServer server;
    server.Add("/page.html", c.page);
    server.Add("/second.html", Page("", ""));
    BrowserHarness harness;
    int told = 0;
    harness.browser.OnNavigationRefused = [&](const webkit::Failure&) { ++told; };
    const std::uint64_t since = harness.browser.Serial();
    harness.browser.Navigate(dom::ToWide(server.Url("/page.html")));
    ASSERT_TRUE(WaitFor(
        [&] {
          return server.Requests("/page.html") + server.Requests("/second.html") == 2 &&
                 harness.browser.ReadyState() == dom::kComplete;
        },
        10000));
    // Time is what this checks: no refusal comes late.
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(server.Requests("/page.html"), c.requests);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(harness.browser.FailureSince(since), nullptr);
  }
}

// Once the program has what it came for, the page may not move on, nor ask the site again:
// refused without a word, the document stays.
TEST(PageBounds, APageHeldStillNavigatesNoMore) {
  FixtureServer server;
  server.Add("/page.html", Page("",
                                "setTimeout(() => location.reload(), 200); setTimeout(() => "
                                "{ location.href = '/other.html'; }, 300);"));
  server.Add("/other.html", Page("", ""));
  BrowserHarness harness;
  int told = 0;
  harness.browser.OnNavigationRefused = [&](const webkit::Failure&) { ++told; };
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  harness.browser.HoldStill();
  const auto document = harness.browser.Document();
  const std::uint64_t since = harness.browser.Serial();
  // Time is what this checks: the page's timers have long fired by then.
  WaitFor([] { return false; }, 1000);
  EXPECT_EQ(server.Requests("/page.html"), 1);
  EXPECT_EQ(server.Requests("/other.html"), 0);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(harness.browser.FailureSince(since), nullptr);
  EXPECT_EQ(harness.browser.ReadyState(), dom::kComplete);
  // The program's own navigation is followed as ever.
  ASSERT_TRUE(harness.Load(server.Url("/other.html")));
}

// 50 MB more every 100 ms, filled: the page's process is ended a little past the limit.
TEST(PageBounds, APageAboveTheMemoryLimitIsEnded) {
  constexpr unsigned kLimitMb = 256;
  FixtureServer server;
  server.Add("/page.html",
             Page("",
                  "const held = []; setInterval(() => { const b = new Uint8Array(50 << 20); "
                  "b.fill(1); held.push(b); }, 100);"));
  BrowserHarness harness(329, 57, kLimitMb);
  std::vector<std::string> told;
  harness.browser.OnProcessTerminated = [&](const webkit::Failure& f) {
    told.push_back(f.message);
  };
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  const auto started = Clock::now();
  long peakKb = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const long pid : webkit::PageProcessIds())
          peakKb = std::max(peakKb, testing_support::StatusKb(static_cast<int>(pid), "VmRSS"));
        return !told.empty();
      },
      30000));
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "The page used more than 256 MB of memory and was ended.");
  EXPECT_EQ(harness.browser.Document(), nullptr);
  // The program looks five times a second: the page has a look or two of its own past the
  // limit, 50 MB each 100 ms, and a loaded machine slows the look as much as the page.
  EXPECT_LT(peakKb / 1024, kLimitMb + 1024);
  std::printf("[ memory   ] ended after %.1f s, page process's resident peak seen %ld MB\n",
              seconds, peakKb / 1024);
}

}  // namespace
