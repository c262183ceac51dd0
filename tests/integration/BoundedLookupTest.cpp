// Whole lookups against stand-in pages that go past a bound: a page that keeps loading itself,
// one that takes memory without end, a compressed answer that unpacks without end. Each row
// checks the message, the line for calling programs where a submission was made, the way back,
// and how often the site was asked for the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FirstLoadStart.h"
#include "LookupScenario.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kCif = "12345674";
constexpr unsigned kLowMemoryMb = 256;

const std::string kReloading =
    R"(The site keeps reloading the page \(6 loads in [0-9.]+ seconds?\), so the program )"
    R"(stopped following it\.)";
const std::string kMemory = "The page used more than 256 MB of memory and was ended\\.";

struct Row {
  const char* name;
  std::vector<std::string> options;  // of the stand-in
  bool onAnswer;                     // the answer goes past the bound, else the lookup page
  std::string message;               // a regular expression
  // How often the site may be asked for the page in the step; 0: not counted.
  int requests;
};

const Row kRows[] = {
    {"LookupRefresh", {"--lookup-script", "refresh"}, false, kReloading, 6},
    {"LookupReload", {"--lookup-script", "reload"}, false, kReloading, 6},
    {"AnswerRefresh", {"--answer-script", "refresh"}, true, kReloading, 6},
    {"AnswerReload", {"--answer-script", "reload"}, true, kReloading, 6},
    {"LookupAllocates", {"--lookup-script", "allocate"}, false, kMemory, 0},
    {"AnswerAllocates", {"--answer-script", "allocate"}, true, kMemory, 0},
    {"AnswerGzipBomb", {"--answer-fault", "gzip-bomb"}, true, kMemory, 0},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The stand-in, telling every request it gets.
class Site {
 public:
  explicit Site(std::vector<std::string> options) : process_(STANDIN_PATH, Args(options)) {
    host_ = testing_support::StartStandin(process_);
  }
  const std::string& Host() const { return host_; }
  // Requests for the page of `pagina` seen so far, of any method.
  int Requests(const std::string& pagina) {
    seen_ += process_.ReadAvailable();
    std::istringstream lines(seen_);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("REQUEST ") && line.ends_with(" /agenticod.html?pagina=" + pagina))
        ++count;
    return count;
  }

 private:
  static std::vector<std::string> Args(std::vector<std::string> options) {
    options.insert(options.begin(), {"--port", "0", "--print-requests", "--no-captcha"});
    return options;
  }
  testing_support::ChildProcess process_;
  std::string host_;
  std::string seen_;
};

class Bounded : public ::testing::TestWithParam<Row> {};

TEST_P(Bounded, TellsWhatHappenedAndLeavesAWayBack) {
  const Row& row = GetParam();
  Site site(row.options);
  Settings settings = SiteSettings("http://" + site.Host());
  settings.pageMemoryMb = kLowMemoryMb;
  const std::string page = row.onAnswer ? "rezultat" : "domenii";
  Reports reports;
  std::vector<std::string> lines;
  const testing_support::FirstLoadStart loadStart;
  const std::regex expected(row.message);
  // The reports that tell of the bound; a step that met the page while it moved may say so too.
  const auto told = [&] {
    return std::count_if(reports.shown.begin(), reports.shown.end(),
                         [&](const auto& shown) { return std::regex_match(shown.text, expected); });
  };
  RunScenario(settings, {kCif}, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(WaitFor([&] { return told() == 1; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 2000));
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Image2.get_visible());
    if (row.requests) {
      // Time is what this checks: the site is asked no more.
      WaitFor([] { return false; }, 1000);
      EXPECT_EQ(site.Requests(page), row.requests);
    }
    EXPECT_EQ(told(), 1);
    // The retry loads the lookup page anew; a sound one brings the form back.
    Click(form.NewButton);
    if (row.onAnswer) {
      EXPECT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 10000));
      EXPECT_EQ(reports.shown.size(), 1u) << "the messages:" << reports.Texts();
    } else {
      // The same page fails the same way, told anew: the bound holds for each step.
      EXPECT_TRUE(WaitFor([&] { return told() == 2; }, 30000));
      if (row.requests) {
        WaitFor([] { return false; }, 1000);
        EXPECT_EQ(site.Requests(page), 2 * row.requests);
      }
    }
  });
  ASSERT_GE(told(), 1);
  const auto first =
      std::find_if(reports.shown.begin(), reports.shown.end(),
                   [&](const auto& shown) { return std::regex_match(shown.text, expected); });
  const std::string& message = first->text;
  if (row.onAnswer) {
    // The answer's failure is the first and only word of the run.
    EXPECT_EQ(first, reports.shown.begin());
  }
  // Each report has its line; the bound's first names the step it met (on the answer, the
  // submission's wait while the answer still loads, else the result's) and says what it says.
  ASSERT_EQ(lines.size(), reports.shown.size());
  const std::string line = lines[first - reports.shown.begin()];
  const std::string step = row.onAnswer ? "(submission|result)" : "start-up";
  EXPECT_TRUE(
      std::regex_match(line, std::regex(R"(\{"cif":"12345674","outcome":"failed","step":")" + step +
                                        R"(","message":")" + row.message + R"("\})")))
      << line;
  ASSERT_TRUE(loadStart.At());
  std::printf("[ bounded  ] %-16s %6.0f ms after the first load began: %s | %s\n", row.name,
              std::chrono::duration<double, std::milli>(first->at - *loadStart.At()).count(),
              message.c_str(), line.c_str());
}

INSTANTIATE_TEST_SUITE_P(Rows, Bounded, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
