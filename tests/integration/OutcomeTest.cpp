// Each outcome of a submission against the stand-in, in-process: its JSON line exact, the copy
// for the user through a real X selection and the result's accessible description.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "LookupScenario.h"
#include "LoopbackListener.h"
#include "ui/Clipboard.h"

using namespace lookup_testing;
using testing_support::ChildProcess;
using testing_support::PumpFor;

namespace {

const std::string kCode = "AB12C";
const std::string kCif = "12345674";

// The stand-in's answer for kCif, as the page shows it.
const std::vector<std::pair<std::string, std::string>> kFields = {
    {"Cod fiscal", "12345674"},
    {"Denumire", "SC EXEMPLU TEST SRL"},
    {"Adresa", "Str. Exemplului nr. 1, Bucuresti Sector 1"},
    {"Județul", "Municipiul Bucuresti"},
    {"Număr de înmatriculare la Registrul Comerțului", "J40/1234/2001"},
    {"Codul poștal", "010101"},
    {"Telefon", "021 000 0001"},
    {"Stare societate", "INREGISTRAT din data 01.02.2001"},
    {"Taxa pe valoarea adăugată (data luării în evidență)", "Platitor TVA din 01.03.2001"},
    {"Data înregistrării", "01.02.2001"},
};

std::string ExpectedText() {
  std::string text =
      "Portalul fiscal\\nSite de probă — toate datele sunt fictive\\nInformatii despre agenti "
      "economici\\nDate de identificare ale agentului economic";
  for (const auto& [label, value] : kFields) text += "\\n" + label + " " + value;
  return text +
         "\\n« Înapoi la căutare\\nPagină de probă pentru testare, fără legătură cu vreo "
         "instituție reală.";
}

std::string ExpectedLine(const std::string& site) {
  std::string line = R"({"cif":"12345674","outcome":"result","url":")" + site +
                     R"(/agenticod.html?pagina=rezultat","title":"Informatii despre agenti )"
                     R"(economici - rezultat","fields":[)";
  for (const auto& [label, value] : kFields) {
    if (line.back() == '}') line += ',';
    line += R"({"label":")" + label + R"(","value":")" + value + "\"}";
  }
  return line + R"(],"text":")" + ExpectedText() + "\"}";
}

std::string ExpectedCopy() {
  std::string copy;
  for (const auto& [label, value] : kFields)
    copy += (copy.empty() ? "" : "\n") + label + ": " + value;
  return copy;
}

struct Standin : StandinSite {
  explicit Standin(std::vector<std::string> options)
      : StandinSite(STANDIN_PATH, std::move(options)) {}
};

// What another program reads from the clipboard, while this one serves it.
std::string ReadClipboard() {
  ChildProcess xclip(XCLIP_PATH, {"-o", "-selection", "clipboard"});
  for (int waited = 0; waited < 5000 && xclip.Wait(0) < 0; waited += 20) PumpFor(20);
  return xclip.ReadAvailable();
}

GdkDevice* Pointer() {
  return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}
GdkDevice* Keyboard() {
  return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
}

// A key pressed in `window`, as the toolkit hands it to the window.
void PressKey(Gtk::Window& window, guint keyval, GdkModifierType state) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.keyval = keyval;
  event->key.state = state;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, Keyboard());
  gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
}

void RightClick(Gtk::Widget& widget) {
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->button.button = GDK_BUTTON_SECONDARY;
  event->button.x = event->button.y = 20;
  event->button.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, Pointer());
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

TEST(Outcome, ResultLineIsExactAndTheAnswerGoesToTheClipboardAndScreenReaders) {
  Standin site({"--no-captcha"});
  std::vector<std::string> lines;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }, 15000));
    EXPECT_EQ(lines[0], ExpectedLine(site.settings.site));
    // Written after the picture was shown.
    EXPECT_TRUE(form.Image2.get_visible());
    EXPECT_EQ(form.Image2.get_accessible()->get_description(), ExpectedCopy());

    PressKey(form, GDK_KEY_c, GDK_CONTROL_MASK);
    EXPECT_EQ(ReadClipboard(), ExpectedCopy());

    ui::CopyToClipboard("something else");
    EXPECT_EQ(ReadClipboard(), "something else");
    EXPECT_EQ(form.CopyItem.get_label(), "Copiaza");
    RightClick(form.Image2);
    EXPECT_TRUE(WaitFor([&] { return form.Image2Menu.get_visible(); }, 2000));
    form.CopyItem.activate();
    form.Image2Menu.popdown();
    EXPECT_EQ(ReadClipboard(), ExpectedCopy());

    // The retry takes the result away, and with it what is copied and described.
    Click(form.NewButton);
    ASSERT_TRUE(
        WaitFor([&] { return !form.Image2.get_visible() && form.CIF.get_sensitive(); }, 10000));
    EXPECT_FALSE(form.ShownAnswer());
    EXPECT_EQ(form.Image2.get_accessible()->get_description(), "");
    ui::CopyToClipboard("kept");
    PressKey(form, GDK_KEY_c, GDK_CONTROL_MASK);
    EXPECT_EQ(ReadClipboard(), "kept");
    // A retry never submits by itself: no second line.
    // Time is what this checks: no second line comes late.
    PumpFor(500);
    EXPECT_EQ(lines.size(), 1u);
  });
}

// Control characters, DEL, C1 controls and a bidi override in a label: the line keeps the text
// exactly, the clipboard gets it without them, and a NUL cuts nothing of it.
TEST(Outcome, TheClipboardGetsTheTextWithoutControls) {
  Standin site({"--no-captcha", "--answer-script", "controls"});
  std::vector<std::string> lines;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }, 15000));
    // U+009B and U+202E need no escape in JSON: they stand in the line as themselves.
    EXPECT_NE(lines[0].find(R"({"label":"Cod\u0000 fiscal\u001b[2J\u0001\u007f)"
                            "\xC2\x9B\xE2\x80\xAE"
                            R"(","value":"12345674"})"),
              std::string::npos)
        << lines[0];
    PressKey(form, GDK_KEY_c, GDK_CONTROL_MASK);
    const std::string copied = ReadClipboard();
    std::string expected = ExpectedCopy();
    expected.replace(0, std::string("Cod fiscal").size(), "Cod fiscal[2J");
    EXPECT_EQ(copied, expected);
  });
}

// A wrong code brings the form back: the site asks again. The next lookup of the same run has a
// line of its own.
TEST(Outcome, WrongCaptchaIsCaptchaAgainAndEachLookupHasItsLine) {
  Standin site({"--captcha-code", kCode, "--wrong-captcha", "form"});
  std::vector<std::string> lines;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 8000));
    form.kaptcha.set_text("ZZZZZ");
    Click(form.Verifica);
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, 10000));
    const std::string again = R"({"cif":"12345674","outcome":"captcha-again","url":")" +
                              site.settings.site +
                              R"(/agenticod.html?pagina=rezultat","title":"Informatii despre )"
                              R"(agenti economici","fields":[],"text":")";
    EXPECT_EQ(lines[0].substr(0, again.size()), again) << lines[0];
    EXPECT_NE(lines[0].find("\\nCodul de validare nu este corect.\\n"), std::string::npos);

    Click(form.NewButton);
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 10000));
    form.kaptcha.set_text(kCode);
    Click(form.Verifica);
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 2; }, 10000));
    EXPECT_EQ(lines[1], ExpectedLine(site.settings.site));
  });
}

// A submission's line is written once: a step that fails after its result (here the retry, on a
// site that is gone) is told in its box, and a line it brings tells that step, not the
// submission again.
TEST(Outcome, AFailureAfterTheResultWritesNoSecondLineForTheSubmission) {
  Standin site({"--no-captcha"});
  const testing_support::RefusedPort gone;
  Messages messages;
  std::vector<std::string> lines;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }, 15000));
    ASSERT_EQ(lines[0], ExpectedLine(site.settings.site));
    ASSERT_TRUE(form.NewButton.get_sensitive());
    form.GetSettings().site = "http://127.0.0.1:" + std::to_string(gone.Port());
    Click(form.NewButton);
    ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); }, 15000));
  });
  ASSERT_EQ(messages.shown.size(), 1u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find("\"step\":"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find("\"step\":\"submission\""), std::string::npos) << lines[i];
  }
}

// The message is the box's, whatever its wording.
TEST(Outcome, AFaultIsFailedWithTheMessageShown) {
  for (const std::string fault : {"no-content", "cut"}) {
    SCOPED_TRACE(fault);
    Standin site({"--no-captcha", "--answer-fault", fault});
    Messages messages;
    std::vector<std::string> lines;
    RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
      form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
      ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }, 15000));
      ASSERT_EQ(messages.shown.size(), 1u);
      const std::string& message = messages.shown[0].text;
      ASSERT_EQ(message.find_first_of("\"\\\n"), std::string::npos) << message;
      EXPECT_EQ(lines[0],
                std::string(R"({"cif":"12345674","outcome":"failed","step":"submission",)") +
                    (fault == "no-content" ? R"("status":204,)" : "") + R"("message":")" + message +
                    "\"}");
      // Time is what this checks: no second line or answer comes late.
      PumpFor(2500);
      EXPECT_EQ(lines.size(), 1u);
      EXPECT_FALSE(form.ShownAnswer());
    });
  }
}

}  // namespace

// An answer that is no HTML document has nothing the program reads: a result without text, and
// no error after its picture.
TEST(Outcome, AnAnswerThatIsNoHtmlDocumentIsAResultWithoutText) {
  testing_support::FixtureServer server;
  server.Add("/agenticod.html",
             "<!DOCTYPE html><html><body><form></form><form action=\"/answer.xml\" "
             "method=\"post\"><input name=\"cod\"></form></body></html>");
  server.Add("/answer.xml", "<?xml version=\"1.0\"?><raspuns><denumire>SC</denumire></raspuns>",
             "application/xml");
  Messages messages;
  std::vector<std::string> lines;
  RunScenario(SiteSettings(server.Url("")), {kCif}, [&](TMainForm& form) {
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_TRUE(WaitFor([&] { return !lines.empty(); }, 15000));
    EXPECT_EQ(lines[0],
              R"({"cif":"12345674","outcome":"result","url":"","title":"","fields":[],"text":""})");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(form.Image2.get_visible());
  });
}
