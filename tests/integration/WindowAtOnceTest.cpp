// The window is on screen at once, whatever the site does: up with the lamp lit while the
// lookup page loads, the code and the first captcha step armed only once the page is
// interactive, and a start-up failure's box over the window, never before it or alone.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "Pictures.h"
#include "Program.h"
#include "XDisplay.h"

using namespace lookup_testing;
using testing_support::ChildProcess;
using testing_support::WindowBox;
using testing_support::XDisplay;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kCode = "K7P4Q2";
constexpr std::uint32_t kLampGreen = 0x008000;

// The built program against a stand-in started with `options`.
class WindowAtOnce : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> options, std::map<std::string, std::string> env = {}) {
    options.insert(options.begin(), {"--port", "0", "--captcha-code", kCode});
    standin_ = std::make_unique<ChildProcess>(STANDIN_PATH, options);
    host_ = testing_support::StartStandin(*standin_);
    env["PELVORIK_HOST"] = host_;
    started_ = Clock::now();
    program_ = std::make_unique<ChildProcess>(PELVORIK_PATH,
                                              std::vector<std::string>{"--json", "12345674"}, env);
  }
  double MsSinceStart() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  }
  // What the run came to, for the record: when the window and any box came up, and the --json
  // line written by then.
  void Report(const char* what, double windowMs, double boxMs = -1) {
    std::printf("[ start-up ] %s: window %.0f ms after exec, box %.0f ms, line %s\n", what,
                windowMs, boxMs, program_->ReadLine(1000).c_str());
  }
  // The pixel at (x, y) of the window's client area.
  std::uint32_t PixelAt(const WindowBox& window, int x, int y) {
    return display_.Grab(window.x + x, window.y + y, 1, 1).At(0, 0);
  }
  // Pixels of the captcha box that differ from the served picture by more than a rounding.
  long CaptchaMismatches(const WindowBox& window) {
    const gfx::Bitmap served = testing_support::ServedCaptcha("http://" + host_ + "/kaptcha.jpg");
    const testing_support::ScreenPixels shown =
        display_.Grab(window.x + 6, window.y + 6, served.Width(), served.Height());
    long mismatches = 0;
    for (int y = 0; y < served.Height(); ++y)
      for (int x = 0; x < served.Width(); ++x) {
        const std::uint32_t a = shown.At(x, y), b = served.Pixel(x, y);
        for (int shift = 0; shift < 24; shift += 8) {
          // The screen is 0xRRGGBB, the bitmap's colour has red in the low byte.
          const int screen = int(a >> (16 - shift) & 0xFF), picture = int(b >> shift & 0xFF);
          if (std::abs(screen - picture) > 8) {
            ++mismatches;
            break;
          }
        }
      }
    return mismatches;
  }
  void CloseAndExpectQuickExit(const WindowBox& window) {
    const auto closed = Clock::now();
    display_.Close(window.id);
    EXPECT_EQ(program_->Wait(10000), 0);
    std::printf("[ start-up ] close to exit %.0f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - closed).count());
  }

  XDisplay display_;
  std::unique_ptr<ChildProcess> standin_, program_;
  std::string host_;
  Clock::time_point started_;
};

// The lookup page's last bytes come 8 s after its first: the window is up, lit and without a
// captcha before them, and the captcha follows once they came.
TEST_F(WindowAtOnce, IsUpWithTheLampLitBeforeTheLookupPagesLastBytes) {
  Start({"--lookup-delay-ms", "8000"}, {{"PELVORIK_CAPTCHA_SETTLE_MS", "0"}});
  const WindowBox window = display_.WaitForWindow("Tarvendo", program_->Pid(), 20000);
  ASSERT_TRUE(window);
  const double windowMs = MsSinceStart();
  EXPECT_TRUE(WaitFor([&] { return PixelAt(window, 496, 45) == kLampGreen; }, 5000))
      << "the lamp is not lit while the page loads";
  EXPECT_GT(CaptchaMismatches(window), 0) << "the captcha came before the page's last bytes";
  EXPECT_TRUE(WaitFor([&] { return CaptchaMismatches(window) == 0; }, 30000))
      << "no captcha once the page came";
  std::printf("[ start-up ] last bytes 8 s late: captcha %.0f ms after exec\n", MsSinceStart());
  Report("last bytes 8 s late", windowMs);
  CloseAndExpectQuickExit(window);
}

// A site that takes the connection and never answers: the window is up and lit all the same.
TEST_F(WindowAtOnce, IsUpWithTheLampLitWhileTheSiteNeverAnswers) {
  Start({"--lookup-fault", "stall"});
  const WindowBox window = display_.WaitForWindow("Tarvendo", program_->Pid(), 20000);
  ASSERT_TRUE(window);
  Report("site never answers", MsSinceStart());
  EXPECT_TRUE(WaitFor([&] { return PixelAt(window, 496, 45) == kLampGreen; }, 5000));
  EXPECT_EQ(display_.FindWindows("Tarvendo", program_->Pid()).size(), 1u);
  CloseAndExpectQuickExit(window);
}

// A start-up failure (the site asks for a password) is told in a box over the window: the
// window is up first and stays, and the box is transient for it.
TEST_F(WindowAtOnce, AStartupFailuresBoxStandsOverTheWindow) {
  Start({"--lookup-fault", "auth"});
  bool boxAlone = false;
  double windowMs = -1;
  std::vector<WindowBox> windows;
  // The box is the window transient for another; the program's window is the one that is not.
  const auto transientFor = [&](const WindowBox& w) {
    const std::vector<unsigned long> owner = display_.Property(w.id, "WM_TRANSIENT_FOR");
    return owner.empty() ? 0ul : owner[0];
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        windows = display_.FindWindows("Tarvendo", program_->Pid());
        bool main = false, box = false;
        for (const WindowBox& w : windows) (transientFor(w) ? box : main) = true;
        if (box && !main) boxAlone = true;
        if (main && windowMs < 0) windowMs = MsSinceStart();
        return main && box;
      },
      20000));
  EXPECT_FALSE(boxAlone);
  Report("401 asking for a password", windowMs, MsSinceStart());
  ASSERT_EQ(windows.size(), 2u);
  const WindowBox& main = transientFor(windows[0]) ? windows[1] : windows[0];
  const WindowBox& box = transientFor(windows[0]) ? windows[0] : windows[1];
  EXPECT_EQ(transientFor(box), main.id);
  EXPECT_EQ(transientFor(main), 0ul);
  CloseAndExpectQuickExit(main);
}

// In the program's own process: while the page loads the window is mapped, the lamp lit, the
// code field empty and closed to typing, and Timer2 off; once the page is interactive the code
// is in CIF and Timer2 runs, so its settle time counts from there.
TEST(WindowAtOnceInProcess, ArmsWhatTheShowArmsOnceThePageIsInteractive) {
  StandinProcess site(STANDIN_PATH, {"--lookup-delay-ms", "3000"});
  Settings settings = SiteSettings("http://" + site.Host());
  Messages messages;
  struct {
    bool mapped = false, lamp = false, cifEmpty = true, cifClosed = true, timer2 = false;
    int polls = 0;
  } loading;
  std::vector<char*> argv{const_cast<char*>("pelvorik"), const_cast<char*>("12345674")};
  RunPelvorik(2, argv.data(), settings, [&](TMainForm& form) {
    Glib::signal_timeout().connect(
        [&] {
          if (!form.Started()) {
            ++loading.polls;
            loading.mapped |= form.get_mapped();
            loading.lamp |= form.Shape1.get_visible();
            loading.cifEmpty &= form.CIF.get_text().empty();
            loading.cifClosed &= !form.CIF.get_sensitive();
            loading.timer2 |= form.Timer2.Enabled();
            return true;
          }
          EXPECT_EQ(form.CIF.get_text(), "12345674");
          EXPECT_TRUE(form.CIF.get_sensitive());
          EXPECT_TRUE(form.Timer2.Enabled());
          EXPECT_GE(form.WebBrowser1.ReadyState(), 3);
          form.hide();
          return false;
        },
        10);
  });
  EXPECT_GT(loading.polls, 0);
  EXPECT_TRUE(loading.mapped);
  EXPECT_TRUE(loading.lamp);
  EXPECT_TRUE(loading.cifEmpty);
  EXPECT_TRUE(loading.cifClosed);
  EXPECT_FALSE(loading.timer2);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
