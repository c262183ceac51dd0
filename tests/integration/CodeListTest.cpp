// A list of codes in one sitting (--codes): the built program against the stand-in, driven by
// the keyboard alone, judged by its lines, their order and the posts the site saw; closing it
// half-way, and a list on standard input. Then the CIF field of a one-code run whose code fails
// its check digit, and, in this process, what the window says at a list's end.
#include <atk/atk.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "Pictures.h"
#include "Program.h"
#include "XDisplay.h"
#include "ui/Dispatch.h"

using namespace testing_support;

namespace {

const std::string kCode = "AB12C";

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

// The keyboard goes to that window, as when the desktop gives it the focus.
void Focus(unsigned long id) { Xdotool("windowfocus --sync " + std::to_string(id)); }

// A list file of the test's own, removed with it.
class ListFile {
 public:
  explicit ListFile(const std::string& text) {
    char name[] = "/tmp/pelvorik-list-XXXXXX";
    const int fd = mkstemp(name);
    path_ = name;
    if (fd >= 0) close(fd);
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ListFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::map<std::string, std::string> SiteEnv(const std::string& host) {
  return {{"PELVORIK_SITE", "http://" + host},
          {"PELVORIK_CAPTCHA_SETTLE_MS", "0"},
          {"LC_ALL", "C"},
          {"LANGUAGE", ""}};
}

// The part of a line up to its first member after "outcome": enough to tell one from another.
std::string Head(const std::string& line) {
  const std::size_t outcome = line.find("\"outcome\":\"");
  if (outcome == std::string::npos) return line;
  const std::size_t end = line.find('"', outcome + 11);
  return line.substr(0, end + 1) + (line.size() > end + 2 ? ",…}" : "}");
}

// The program's window and what the test watches on it.
struct Window {
  XDisplay& display;
  ChildProcess& program;
  WindowBox box;

  // The first captcha, which comes by itself, on screen as the site drew it, and the keyboard
  // on the window.
  bool FirstCaptcha(const std::string& host) {
    const ScreenPixels captcha = AsScreenPixels(ServedCaptcha("http://" + host + "/kaptcha.jpg"));
    const WindowBox now = display.Geometry(box.id);
    if (!WaitFor([&] { return display.Grab(now.x + 6, now.y + 6, 204, 54).rgb == captcha.rgb; },
                 15000) ||
        !ReadyAgain(false))
      return false;
    Focus(box.id);
    return true;
  }
  // Where the window stands now: a result too tall for the screen moves it up, the retry back.
  ScreenPixels Cif() {
    const WindowBox now = display.Geometry(box.id);
    return display.Grab(now.x + 256, now.y + 36, 99, 24);
  }
  int Height() { return display.Geometry(box.id).height; }
  // Pixels of the captcha field in the toolkit's selection colour: the captcha step selects
  // what the field holds, so that typing replaces it.
  int Selected() {
    const WindowBox now = display.Geometry(box.id);
    int count = 0;
    for (std::uint32_t rgb : display.Grab(now.x + 312, now.y + 9, 43, 24).rgb) {
      const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
      count += b >= 0xC0 && r <= 0x70 && g >= 0x60 && g <= 0xB0;
    }
    return count;
  }
  // The message box over the window: captioned with the title alone, as the window is not.
  WindowBox MessageBox() { return display.FindWindow("Tarvendo", program.Pid()); }
  // The title as the desktop reads it (UTF-8, which the window's older name cannot hold).
  bool Titled(const std::string& position) {
    std::string title;
    if (FILE* pipe = popen(("xdotool getwindowname " + std::to_string(box.id)).c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) title += buffer;
      pclose(pipe);
    }
    return title == "Tarvendo — " + position + "\n";
  }
  // After a retry: the CIF field, disabled since the submission, is enabled again once the
  // captcha step has put the focus where the captcha is typed: its digits turn from grey to
  // black, and the captcha field shows what it holds selected, to be typed over (a captcha
  // field still empty has nothing to select). Two equal readings in a row say the paint has
  // settled.
  bool ReadyAgain(bool selected = true) {
    const auto enabled = [](const ScreenPixels& field) {
      for (std::uint32_t rgb : field.rgb)
        if ((rgb >> 16 & 0xFF) < 0x50 && (rgb >> 8 & 0xFF) < 0x50 && (rgb & 0xFF) < 0x50)
          return true;
      return false;
    };
    ScreenPixels last = Cif();
    return WaitFor(
        [&] {
          const ScreenPixels previous = std::exchange(last, Cif());
          // The focus ring alone is some 230 such pixels, a selected code some 700.
          return enabled(last) && previous.rgb == last.rgb && (!selected || Selected() > 450);
        },
        15000);
  }
  // Enter on the message box, which closes it, and the keyboard back to the window.
  void DismissMessage() {
    WindowBox message;
    ASSERT_TRUE(WaitFor([&] { return bool(message = MessageBox()); }, 15000));
    Focus(message.id);
    Xdotool("key Return");
    ASSERT_TRUE(WaitFor([&] { return !MessageBox(); }, 10000));
    Focus(box.id);
  }
};

TEST(CodeList, AWholeListByKeyboard) {
  // 19 is a good code whose answers fail; a wrong captcha is answered with the form again.
  ChildProcess standin(STANDIN_PATH,
                       {"--port", "0", "--captcha-code", kCode, "--print-posts", "--wrong-captcha",
                        "form", "--answer-fault", "no-content", "--fault-for", "19"});
  const std::string host = StartStandin(standin);
  const ListFile list(
      "# partners, from the spreadsheet\n"
      "12345674;SC EXEMPLU TEST SRL\n"
      "12345675;wrong check digit\n"
      "\n"
      "RO 12345674\n"
      "9876544\n"
      "19\n");
  ChildProcess program(PELVORIK_PATH, {"--json", "--codes", list.Path()}, SiteEnv(host));
  XDisplay display;
  Window window{display, program, {}};
  ASSERT_TRUE(
      WaitFor([&] { return bool(window.box = display.FindWindowOf(program.Pid())); }, 20000));
  EXPECT_TRUE(window.Titled("1 / 5"));
  std::vector<std::string> lines;
  const auto line = [&] {
    lines.push_back(Head(program.ReadLine(15000)));
    return lines.back();
  };

  ASSERT_TRUE(window.FirstCaptcha(host));
  Xdotool("key ctrl+a type " + kCode);
  Xdotool("key Return");
  EXPECT_EQ(line(), R"({"cif":"12345674","outcome":"result",…})");
  ASSERT_TRUE(WaitFor([&] { return window.Height() == 766; }, 15000));

  // Enter goes on: the wrong check digit is told at once and passed, no captcha spent on it,
  // and the code as invoices print it is the current one.
  Xdotool("key Return");
  EXPECT_EQ(line(), R"({"cif":"12345675","outcome":"invalid",…})");
  ASSERT_TRUE(WaitFor([&] { return window.Titled("3 / 5"); }, 15000));
  ASSERT_TRUE(window.ReadyAgain());
  Xdotool("key ctrl+a type " + kCode);
  Xdotool("key Return");
  EXPECT_EQ(line(), R"({"cif":"12345674","outcome":"result",…})");
  ASSERT_TRUE(WaitFor([&] { return window.Height() == 766; }, 15000));

  // A wrong captcha: the same code again, then the right one.
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return window.Titled("4 / 5"); }, 15000));
  ASSERT_TRUE(window.ReadyAgain());
  Xdotool("key ctrl+a type WRONG");
  Xdotool("key Return");
  EXPECT_EQ(line(), R"({"cif":"9876544","outcome":"captcha-again",…})");
  ASSERT_TRUE(WaitFor([&] { return window.Height() == 766; }, 15000));
  Xdotool("key Return");
  ASSERT_TRUE(window.ReadyAgain());
  EXPECT_TRUE(window.Titled("4 / 5"));
  Xdotool("key ctrl+a type " + kCode);
  Xdotool("key Return");
  EXPECT_EQ(line(), R"({"cif":"9876544","outcome":"result",…})");
  ASSERT_TRUE(WaitFor([&] { return window.Height() == 766; }, 15000));

  // A failing answer, twice; then the code is given up.
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return window.Titled("5 / 5"); }, 15000));
  ASSERT_TRUE(window.ReadyAgain());
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    Xdotool("key ctrl+a type " + kCode);
    Xdotool("key Return");
    EXPECT_EQ(line(), R"({"cif":"19","outcome":"failed",…})");
    window.DismissMessage();
    if (attempt == 0) {
      Xdotool("key Return");
      ASSERT_TRUE(window.ReadyAgain());
    }
  }
  Xdotool("key ctrl+Next");
  EXPECT_EQ(line(), R"({"cif":"19","outcome":"skipped"})");

  // The end: the window says so in a box over it, and closing it ends the program with 0.
  ASSERT_TRUE(WaitFor([&] { return bool(window.MessageBox()); }, 15000));
  EXPECT_TRUE(window.Titled("5 / 5"));
  display.Close(window.box.id);
  EXPECT_EQ(program.Wait(15000), 0);
  EXPECT_EQ(program.ReadAvailable(), "");

  const std::string posted = "POST /agenticod.html cod=";
  std::vector<std::string> posts;
  for (std::string post; !(post = standin.ReadLine(2000)).empty();) posts.push_back(post);
  EXPECT_EQ(posts, (std::vector<std::string>{
                       posted + "12345674&captcha=" + kCode, posted + "12345674&captcha=" + kCode,
                       posted + "9876544&captcha=WRONG", posted + "9876544&captcha=" + kCode,
                       posted + "19&captcha=" + kCode, posted + "19&captcha=" + kCode}));
}

// Read from standard input; closed after the first result, the codes not finished are told.
TEST(CodeList, FromStandardInputClosedHalfWay) {
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", kCode, "--print-posts"});
  const std::string host = StartStandin(standin);
  ChildProcess program(
      BASH_PATH,
      {"-c", "exec \"$0\" --json --codes - < <(printf '12345674\\n12345675\\nRO 9876544\\n19\\n')",
       PELVORIK_PATH},
      SiteEnv(host));
  XDisplay display;
  Window window{display, program, {}};
  ASSERT_TRUE(
      WaitFor([&] { return bool(window.box = display.FindWindowOf(program.Pid())); }, 20000));
  EXPECT_TRUE(window.Titled("1 / 4"));
  ASSERT_TRUE(window.FirstCaptcha(host));
  Xdotool("key ctrl+a type " + kCode);
  Xdotool("key Return");
  EXPECT_EQ(Head(program.ReadLine(15000)), R"({"cif":"12345674","outcome":"result",…})");
  ASSERT_TRUE(WaitFor([&] { return window.Height() == 766; }, 15000));
  display.Close(window.box.id);
  EXPECT_EQ(program.Wait(15000), 0);
  // Every code after the one with its result, the invalid one among them: none was reached.
  std::vector<std::string> rest;
  for (std::string line; !(line = program.ReadLine(2000)).empty();) rest.push_back(line);
  EXPECT_EQ(rest, (std::vector<std::string>{R"({"cif":"12345675","outcome":"cancelled"})",
                                            R"({"cif":"9876544","outcome":"cancelled"})",
                                            R"({"cif":"19","outcome":"cancelled"})"}));
  EXPECT_EQ(standin.ReadLine(2000), "POST /agenticod.html cod=12345674&captcha=" + kCode);
  EXPECT_EQ(standin.ReadLine(500), "");
}

std::string AccessibleDescription(Gtk::Widget& widget) {
  const char* description = atk_object_get_description(gtk_widget_get_accessible(widget.gobj()));
  return description ? description : "";
}

// One code, written as invoices print it but with a wrong check digit: the field says so, in
// the toolkit's error style, its tooltip and its description, and the code is still looked up.
TEST(CodeList, OneCodeThatFailsItsCheckIsStillLookedUp) {
  using namespace lookup_testing;
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--print-posts"});
  Settings settings = SiteSettings("http://" + StartStandin(standin));
  const std::string problem = "The check digit does not fit: for 1234567 it would be 4 (12345674).";
  RunScenario(settings, {"RO 1234567 5"}, [&](TMainForm& form) {
    EXPECT_EQ(form.CIF.get_text(), "12345675");
    EXPECT_TRUE(form.CIF.get_style_context()->has_class("error"));
    EXPECT_EQ(form.CIF.get_tooltip_text(), problem);
    EXPECT_EQ(AccessibleDescription(form.CIF), problem);
    std::string posts;
    EXPECT_TRUE(WaitFor([&] { return !(posts += standin.ReadAvailable()).empty(); }, 15000));
    EXPECT_EQ(posts.rfind("POST /agenticod.html cod=12345675", 0), 0u) << posts;
    EXPECT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 15000));
    // Corrected by hand, the field is in order again.
    form.CIF.set_sensitive(true);
    form.CIF.set_text("12345674");
    EXPECT_FALSE(form.CIF.get_style_context()->has_class("error"));
    EXPECT_FALSE(form.CIF.get_has_tooltip());
    EXPECT_EQ(AccessibleDescription(form.CIF), "");
  });
}

// The program in this process for the list `text`, its lines in `lines`; `body` runs once the
// start-up is over and no call into the page is under way. The in-process tests keep the
// laid-out settle times: with 0, the first captcha step's call into the page could be made
// inside the body's own wait and be answered only when that wait ends.
void RunList(const Settings& settings, const std::string& text, std::vector<std::string>& lines,
             const std::function<void(TMainForm&)>& body) {
  const ListFile list(text);
  RunRequest request;
  request.codes = ReadCodeList(list.Path()).codes;
  sigc::connection start;
  RunPelvorik(request, settings, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(Head(line)); };
    start = Glib::signal_timeout().connect(
        [&] {
          if (!form.Started() || ui::InCall()) return true;
          body(form);
          form.hide();
          return false;
        },
        20);
  });
  start.disconnect();
}

// The last code's result ends the list: the window says what became of it and takes no more.
TEST(CodeList, TheEndSaysWhatBecameOfTheList) {
  using namespace lookup_testing;
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--print-posts"});
  Settings settings = SiteSettings("http://" + StartStandin(standin));
  Messages messages;
  std::vector<std::string> lines;
  // Without a captcha the first code is submitted by itself; the invalid codes around it are
  // passed.
  RunList(settings, "12345675\nRO 12345674\nabc\n", lines, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); }, 20000));
    EXPECT_EQ(messages.shown[0].text,
              "The list is done.\n\nResults: 1\nInvalid codes: 2\nFailures: 0\nCodes skipped: 0");
    EXPECT_EQ(form.get_title(), "Tarvendo — 3 / 3");
    EXPECT_FALSE(form.NewButton.get_sensitive());
    EXPECT_FALSE(form.Verifica.get_sensitive());
    EXPECT_FALSE(form.CIF.get_sensitive());
    EXPECT_TRUE(form.Image2.get_visible());
  });
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"cif":"12345675","outcome":"invalid",…})",
                                             R"({"cif":"12345674","outcome":"result",…})",
                                             R"({"cif":"abc","outcome":"invalid",…})"}));
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(standin.ReadLine(2000).rfind("POST /agenticod.html cod=12345674", 0), 0u);
  EXPECT_EQ(standin.ReadLine(500), "");
}

TEST(CodeList, AListOfInvalidCodesEndsAtOnce) {
  using namespace lookup_testing;
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--print-posts"});
  Settings settings = SiteSettings("http://" + StartStandin(standin));
  Messages messages;
  std::vector<std::string> lines;
  RunList(settings, "10\n# nothing else\n", lines, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); }, 20000));
    EXPECT_EQ(messages.shown[0].text,
              "The list is done.\n\nResults: 0\nInvalid codes: 1\nFailures: 0\nCodes skipped: 0");
    // Time is what this checks: the automatic submission of a code would have come by now.
    PumpFor(1000);
    EXPECT_FALSE(form.Verifica.get_sensitive());
  });
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"cif":"10","outcome":"invalid",…})"}));
  EXPECT_EQ(standin.ReadLine(500), "");
}

}  // namespace
