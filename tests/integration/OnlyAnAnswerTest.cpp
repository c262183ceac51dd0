// Only an answer is a result, on the real engine against the stand-in: an error page, an empty
// answer, a page that is no lookup page, a form that would post elsewhere or without the code,
// an answer that moved on. Each row ends in its message, its JSON line and the way back, and
// the site sees no post where none is allowed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "dom/Strings.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kCif = "12345674";

// The sanitizer build runs everything several times slower; the waits stretch with it.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSlower = 3;
#else
constexpr int kSlower = 1;
#endif

// A stand-in that prints every request it answers.
class Site {
 public:
  explicit Site(std::vector<std::string> options)
      : process_(STANDIN_PATH, [&] {
          options.insert(options.begin(),
                         {"--port", "0", "--captcha-code", kStandinCode, "--print-requests"});
          return options;
        }()) {
    host_ = testing_support::StartStandin(process_);
    port_ = host_.substr(host_.find(':') + 1);
  }
  const std::string& Host() const { return host_; }
  const std::string& Port() const { return port_; }
  // Requests seen so far whose line starts with `start` ("POST", "GET /agenticod.html").
  int Seen(const std::string& start) {
    log_ += process_.ReadAvailable();
    int count = 0;
    const std::string marker = "REQUEST " + start;
    for (std::size_t at = log_.find(marker); at != std::string::npos;
         at = log_.find(marker, at + 1))
      if (at == 0 || log_[at - 1] == '\n') ++count;
    return count;
  }

 private:
  testing_support::ChildProcess process_;
  std::string host_, port_, log_;
};

enum class Where {
  kStartUp,  // the start fails, a code given
  kAnswer,   // the user types the captcha and clicks "Verifica"
  kMoved,    // the same, once the lookup page has moved itself after its captcha was shown
  kRetry,    // a sound lookup, then the retry onto the faulty site
};

struct Row {
  const char* name;
  std::vector<std::string> options;  // of the faulty stand-in
  Where where;
  // The message for the faulty stand-in at host:port; its JSON line's step and status.
  std::string (*message)(const std::string& host, const std::string& port);
  const char* step;
  int status;
  int posts;          // the posts the faulty stand-in sees: 1 where the answer fails
  bool pictureShown;  // the site's page is shown in the result box all the same
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string Lookup(const std::string& host) {
  return "http://" + host + "/agenticod.html?pagina=domenii";
}
std::string Answer(const std::string& host) {
  return "http://" + host + "/agenticod.html?pagina=rezultat";
}
const std::string kNothingSent = " Nothing was sent.";
const std::string kMovedTo = "/agenticod.html?pagina=domenii&din=nou";

const Row kRows[] = {
    {"AnswerError",
     {"--answer-fault", "error"},
     Where::kAnswer,
     [](const std::string& host, const std::string&) {
       return "The page " + Answer(host) + " answered HTTP 500 Internal Server Error.";
     },
     "result",
     500,
     1,
     true},
    {"AnswerUnavailable",
     {"--answer-fault", "unavailable"},
     Where::kAnswer,
     [](const std::string& host, const std::string&) {
       return "The page " + Answer(host) +
              " answered HTTP 503 Service Unavailable. The site asks to try again in 120 "
              "seconds.";
     },
     "result",
     503,
     1,
     true},
    {"AnswerEmpty",
     {"--answer-fault", "empty"},
     Where::kAnswer,
     [](const std::string& host, const std::string&) {
       return "The answer " + Answer(host) + " is empty: the site sent no content.";
     },
     "result",
     0,
     1,
     true},
    {"LookupErrorAtStartUp",
     {"--lookup-fault", "error"},
     Where::kStartUp,
     [](const std::string& host, const std::string&) {
       return "The page " + Lookup(host) + " answered HTTP 500 Internal Server Error.";
     },
     "start-up",
     500,
     0,
     false},
    {"OneFormAtStartUp",
     {"--one-form"},
     Where::kStartUp,
     [](const std::string& host, const std::string&) {
       return "The page " + Lookup(host) + " holds no lookup form." + kNothingSent;
     },
     "submission",
     0,
     0,
     false},
    {"LookupErrorAfterARetry",
     {"--lookup-fault", "unavailable"},
     Where::kRetry,
     [](const std::string& host, const std::string&) {
       return "The page " + Lookup(host) +
              " answered HTTP 503 Service Unavailable. The site asks to try again in 120 "
              "seconds.";
     },
     "retry",
     503,
     0,
     false},
    {"OneFormAfterARetry",
     {"--one-form"},
     Where::kRetry,
     [](const std::string& host, const std::string&) {
       return "The page " + Lookup(host) + " holds no lookup form.";
     },
     "retry",
     0,
     0,
     false},
    // The same stand-in under another name is another origin.
    {"LookupMovesToAnotherOrigin",
     {"--lookup-moves-to", "http://localhost:{port}/agenticod.html?pagina=domenii",
      "--moves-after-ms", "4000", "--faults-once"},
     Where::kMoved,
     [](const std::string&, const std::string& port) {
       return "The browser is not on the lookup page but on " + Lookup("localhost:" + port) + "." +
              kNothingSent;
     },
     "submission",
     0,
     0,
     false},
    {"LookupMovesWithinTheSite",
     {"--lookup-moves-to", kMovedTo, "--moves-after-ms", "4000", "--faults-once"},
     Where::kMoved,
     [](const std::string& host, const std::string&) {
       return "The browser is not on the lookup page but on http://" + host + kMovedTo + "." +
              kNothingSent;
     },
     "submission",
     0,
     0,
     false},
    {"FormActionOnAnotherOrigin",
     {"--form-action", "http://localhost:{port}/agenticod.html?pagina=rezultat"},
     Where::kAnswer,
     [](const std::string& host, const std::string& port) {
       return "The lookup form would send to " + Answer("localhost:" + port) +
              ", which is not on the site http://" + host + "." + kNothingSent;
     },
     "submission",
     0,
     0,
     false},
    {"CodDisabled",
     {"--cod-field", "disabled"},
     Where::kAnswer,
     [](const std::string&, const std::string&) {
       return "The lookup form would not send the fiscal code in its field \"cod\"." + kNothingSent;
     },
     "submission",
     0,
     0,
     false},
    {"CodASelectWithoutTheCode",
     {"--cod-field", "select"},
     Where::kAnswer,
     [](const std::string&, const std::string&) {
       return "The lookup form would not send the fiscal code in its field \"cod\"." + kNothingSent;
     },
     "submission",
     0,
     0,
     false},
    {"AnswerMovesOn",
     {"--answer-moves-to", kMovedTo, "--moves-after-ms", "300"},
     Where::kAnswer,
     [](const std::string& host, const std::string&) {
       return "The answer page moved on to http://" + host + kMovedTo +
              " before its result was shown.";
     },
     "result",
     0,
     1,
     false},
    {"AnswerGoesBack",
     {"--answer-moves-to", "back", "--moves-after-ms", "300"},
     Where::kAnswer,
     [](const std::string& host, const std::string&) {
       return "The answer page moved on to " + Lookup(host) + " before its result was shown.";
     },
     "result",
     0,
     1,
     false},
};

std::string ExpectedLine(const Row& row, const std::string& text) {
  std::string message;
  for (const char c : text) {
    if (c == '"') message += '\\';
    message += c;
  }
  std::string line = R"({"cif":")" + kCif + R"(","outcome":"failed","step":")" + row.step + "\",";
  if (row.status) line += R"("status":)" + std::to_string(row.status) + ",";
  return line + R"("message":")" + message + "\"}";
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class OnlyAnAnswer : public ::testing::TestWithParam<Row> {};

TEST_P(OnlyAnAnswer, FailsWithItsMessageAndLineAndLeavesTheWayBack) {
  const Row& row = GetParam();
  Site faulty(row.options);
  // A retry's first lookup goes to a sound site; the retry to the faulty one.
  std::optional<Site> sound;
  if (row.where == Where::kRetry) sound.emplace(std::vector<std::string>{});
  Settings settings = SiteSettings("http://" + (sound ? sound->Host() : faulty.Host()));
  // The captcha is cut as soon as the page has it, well before the page moves itself (a move
  // while the captcha is cut is another fault: the cut's calls into the page fail).
  if (row.where == Where::kMoved) settings.captchaSettle = std::chrono::milliseconds(0);
  const std::string expected = row.message(faulty.Host(), faulty.Port());
  Reports reports;
  std::vector<std::string> lines;
  Clock::time_point from{}, bodyEnd{};
  sigc::connection stamp = StampWhenTheWindowExists(from);
  RunScenario(settings, {kCif}, [&](TMainForm& form) {
    struct Ended {
      Clock::time_point& at;
      ~Ended() { at = Clock::now(); }
    } bodyEnds{bodyEnd};
    form.ConnectOutcomeLines([&](const std::string& line) { lines.push_back(line); });
    const auto captchaShown = [&] {
      return form.Verifica.get_sensitive() && form.Image1.get_visible() && !form.Timer2.Enabled();
    };
    if (row.where != Where::kStartUp) {
      ASSERT_TRUE(WaitFor(captchaShown, 6000 * kSlower))
          << form.Verifica.get_sensitive() << form.Image1.get_visible() << form.Timer2.Enabled()
          << form.WebBrowser1.ReadyState() << " " << form.WebBrowser1.Address();
      ASSERT_TRUE(reports.shown.empty()) << reports.shown[0].text;
    }
    if (row.where == Where::kRetry) {
      form.kaptcha.set_text(kStandinCode);
      Click(form.Verifica);
      ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }, 6000 * kSlower));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(R"("outcome":"result")"), std::string::npos) << lines[0];
      lines.clear();
      form.GetSettings().site = "http://" + faulty.Host();
      from = Clock::now();
      Click(form.NewButton);
    }
    if (row.where == Where::kMoved) {
      // The page has moved itself, and the browser holds where it went.
      ASSERT_TRUE(WaitFor(
          [&] {
            return faulty.Seen("GET /agenticod.html") >= 2 &&
                   dom::IsComplete(form.WebBrowser1.ReadyState()) &&
                   !form.WebBrowser1.HoldsOwnDocument();
          },
          6000 * kSlower));
      ASSERT_TRUE(form.Verifica.get_sensitive());
    }
    if (row.where == Where::kAnswer || row.where == Where::kMoved) {
      form.kaptcha.set_text(kStandinCode);
      from = Clock::now();
      Click(form.Verifica);
    }
    ASSERT_TRUE(WaitFor([&] { return !reports.shown.empty(); }, 8000 * kSlower));
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 6000 * kSlower));
    // Nothing else comes of it: no result, no second message, no second line.
    // Time is what this checks: nothing comes late.
    WaitFor([] { return false; }, 2500);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_EQ(form.Image2.get_visible(), row.pictureShown);
    EXPECT_FALSE(form.Verifica.get_sensitive());
    ASSERT_TRUE(form.NewButton.get_sensitive());
    EXPECT_EQ(faulty.Seen("POST"), row.posts);
    // The way back: the retry, to a site that answers, brings the captcha again.
    Site working({});
    form.GetSettings().site = "http://" + working.Host();
    Click(form.NewButton);
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_TRUE(form.Image1.get_visible());
    EXPECT_TRUE(form.CIF.get_sensitive());
  });
  const double closeMs = MsBetween(bodyEnd, Clock::now());
  stamp.disconnect();
  ASSERT_EQ(reports.shown.size(), 1u);
  EXPECT_EQ(reports.shown[0].text, expected);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], ExpectedLine(row, expected));
  std::printf("[ row      ] %-28s %6.0f ms  close %4.0f ms\n             %s\n             %s\n",
              row.name, MsBetween(from, reports.shown[0].at), closeMs,
              reports.shown[0].text.c_str(), lines[0].c_str());
}

INSTANTIATE_TEST_SUITE_P(Pages, OnlyAnAnswer, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
