// The record of a check against the stand-in on the real engine: --save-dir's files and lines,
// a folder that takes no file, Ctrl+S through the toolkit's own save dialog, Ctrl+P through its
// print dialog to GTK's "Print to File", and the built program's record in Romanian. Each PDF
// is read back with poppler's tools.
#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FixtureServer.h"
#include "LookupScenario.h"
#include "PdfReader.h"
#include "Program.h"
#include "XDisplay.h"
#include "ui/Print.h"
#include "ui/SaveDialog.h"

using namespace lookup_testing;
using pdf_testing::ScratchFolder;
using testing_support::ChildProcess;
using testing_support::PumpFor;

namespace {

const std::string kCif = "12345674";
// 2027-01-02 23:15:04 UTC: 01:15:04 on the 3rd in Bucharest, in winter time.
constexpr std::time_t kCheckedAt = 1798931704;
const std::string kStem = "12345674_2027-01-03_011504";
// What a lookup's step may take on a loaded machine; the waits end as soon as it is done.
constexpr int kStepLimitMs = 60000;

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

// The local time zone for a test's lifetime: the records show Bucharest's time.
class Zone {
 public:
  Zone() {
    setenv("TZ", "Europe/Bucharest", 1);
    tzset();
  }
  ~Zone() {
    unsetenv("TZ");
    tzset();
  }
};

class Standin {
 public:
  Standin() : process_(STANDIN_PATH, {"--port", "0", "--no-captcha"}) {
    settings = SiteSettings("http://" + testing_support::StartStandin(process_));
    settings.captchaSettle = settings.resultSettle = std::chrono::milliseconds(0);
    // A loaded machine may take longer than a user would wait; these tests are not about that.
    settings.loadTimeout = settings.submitTimeout = std::chrono::milliseconds(kStepLimitMs);
  }
  Settings settings;

 private:
  ChildProcess process_;
};

// The program for kCif with its records going to `saveDir`, its clock stopped at kCheckedAt and
// its lines in `lines`; `body` runs once the window is shown.
void RunWithRecords(const Settings& settings, const std::string& saveDir,
                    std::vector<std::string>& lines, const std::function<void(TMainForm&)>& body) {
  sigc::connection start;
  RunPelvorik({kCif, false, saveDir, std::nullopt}, settings, [&](TMainForm& form) {
    form.Now = [] { return std::chrono::system_clock::from_time_t(kCheckedAt); };
    form.OutcomeLines = [&](const std::string& line) { lines.push_back(line); };
    start = StartBody(form, body);
  });
  start.disconnect();
}

GdkDevice* Keyboard() {
  return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
}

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

// The first shown toplevel window of `type`, or null.
GtkWidget* ShownDialog(GType type) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = windows; item; item = item->next)
    if (G_TYPE_CHECK_INSTANCE_TYPE(item->data, type) &&
        gtk_widget_get_visible(GTK_WIDGET(item->data)))
      found = GTK_WIDGET(item->data);
  g_list_free(windows);
  return found;
}

// What a record of the stand-in's answer holds as text, whatever the language's words.
void ExpectAnswerText(const std::string& text, const std::string& site) {
  EXPECT_NE(text.find(kCif), std::string::npos);
  EXPECT_NE(text.find(site + "/agenticod.html?pagina=rezultat"), std::string::npos) << text;
  for (const auto& [label, value] : kFields)
    EXPECT_NE(text.find(label + ": " + value), std::string::npos) << label << " in " << text;
}

// The whole record in English, against what the window showed.
void ExpectRecord(const std::string& pdf, const std::string& site, const TMainForm& form) {
  SCOPED_TRACE(pdf);
  const std::string text = pdf_testing::Text(pdf);
  for (const std::string& expected :
       std::vector<std::string>{"Check of the fiscal code 12345674", "Fiscal code: 12345674",
                                "Page address: " + site + "/agenticod.html?pagina=rezultat",
                                "Checked on: 2027-01-03 01:15:04 EET (UTC+02:00)"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  // The site's own date, as its answer's Date header gave it.
  EXPECT_TRUE(std::regex_search(
      text, std::regex("Date sent by the site: [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
                       "[0-9]{2}:[0-9]{2}:[0-9]{2} GMT")))
      << text;
  ExpectAnswerText(text, site);
  auto info = pdf_testing::Info(pdf);
  EXPECT_EQ(info["Pages"], "1");
  EXPECT_EQ(info["Page size"], "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(info["Title"], "Check of the fiscal code 12345674");
  EXPECT_EQ(info["Subject"], "The answer of " + site +
                                 "/agenticod.html?pagina=rezultat for the fiscal code 12345674");
  EXPECT_EQ(info["CreationDate"], "2027-01-03T01:15:04+02");
  const std::vector<gfx::Bitmap> pictures = pdf_testing::Pictures(pdf);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pdf_testing::PictureDifference(pictures[0], form.Image2.Picture()), "");
  EXPECT_EQ(form.Image2.Picture().Width(), 555);
  EXPECT_EQ(form.Image2.Picture().Height(), 700);
}

// Each result is saved at once and its line names the file; a second result in the same
// second gets the next number, and the first file stays as it was.
TEST(Record, SaveDirWritesEachResultAtOnceAndTheLineNamesIt) {
  const Zone zone;
  Standin site;
  ScratchFolder folder;
  std::vector<std::string> lines;
  Messages messages;
  RunWithRecords(site.settings, folder.Path(), lines, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, kStepLimitMs));
    EXPECT_TRUE(messages.shown.empty());
    const std::string first = folder.Path() + "/" + kStem + ".pdf";
    const std::string saved = R"(,"saved":")" + first + "\"}";
    ASSERT_GE(lines[0].size(), saved.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - saved.size()), saved) << lines[0];
    EXPECT_EQ(lines[0].find("saved_error"), std::string::npos);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{kStem + ".pdf"});
    ExpectRecord(first, site.settings.site, form);
    const std::string firstText = pdf_testing::Text(first);

    Click(form.NewButton);
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, kStepLimitMs));
    Click(form.Verifica);
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 2; }, kStepLimitMs));
    const std::string second = folder.Path() + "/" + kStem + "-2.pdf";
    EXPECT_NE(lines[1].find(R"("saved":")" + second + "\""), std::string::npos) << lines[1];
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{kStem + "-2.pdf", kStem + ".pdf"}));
    ExpectRecord(second, site.settings.site, form);
    EXPECT_EQ(pdf_testing::Text(first), firstText);
  });
}

// The site's date is the answer's own Date header as sent, not the lookup page's nor the
// machine's.
TEST(Record, TheSitesDateIsTheAnswersOwnDateHeader) {
  const Zone zone;
  testing_support::FixtureServer server;
  server.Add("/agenticod.html",
             "<!DOCTYPE html><html><body><form></form><form action=\"/answer.html\" "
             "method=\"post\"><input name=\"cod\"></form></body></html>");
  server.Header("/agenticod.html", "Date", "Sun, 31 Jan 2027 07:00:00 GMT");
  server.Add("/answer.html",
             "<!DOCTYPE html><html><body><table><tr><td>Denumire</td><td>SC PROBA SRL</td></tr>"
             "</table></body></html>");
  server.Header("/answer.html", "Date", "Mon, 01 Feb 2027 08:00:00 GMT");
  Settings settings = SiteSettings(server.Url(""));
  settings.captchaSettle = settings.resultSettle = std::chrono::milliseconds(0);
  ScratchFolder folder;
  std::vector<std::string> lines;
  Messages messages;
  RunWithRecords(settings, folder.Path(), lines, [&](TMainForm&) {
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, kStepLimitMs))
        << (messages.shown.empty() ? "no message" : messages.shown[0].text);
    ASSERT_EQ(folder.Files(), std::vector<std::string>{kStem + ".pdf"});
    const std::string text = pdf_testing::Text(folder.Path() + "/" + kStem + ".pdf");
    // The fixture's server sends a Date of its own before the page's; the engine gives both as
    // one value, as sent.
    EXPECT_TRUE(std::regex_search(
        text, std::regex("Date sent by the site: ([A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
                         "[0-9:]{8} GMT, )?Mon, 01 Feb 2027 08:00:00 GMT Denumire: SC PROBA SRL")))
        << text;
    EXPECT_EQ(text.find("31 Jan 2027"), std::string::npos) << text;
  });
}

// No folder, a path under a file, a read-only folder: the line says why and a message tells
// the user; the result stays on screen, and nothing is left in the folder.
TEST(Record, AFolderThatTakesNoFileIsAMessageAndTheResultStays) {
  const Zone zone;
  Standin site;
  ScratchFolder folder;
  { std::ofstream(folder.Path() + "/file") << "x"; }
  const pdf_testing::RefusingFolder readOnly = pdf_testing::ReadOnlyFolder(folder);
  struct Case {
    std::string dir, reason;
  };
  std::vector<Case> cases = {{folder.Path() + "/none", "No such file or directory"},
                             {folder.Path() + "/file/under", "Not a directory"}};
  if (readOnly.why.empty())
    cases.push_back({readOnly.path, std::getenv("PELVORIK_TEST_OWN_MOUNTS")
                                        ? "Read-only file system"
                                        : "Permission denied"});
  else
    std::cout << "Not tried in a read-only folder: " << readOnly.why << "\n";
  const std::vector<std::string> before = folder.Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    Messages messages;
    std::vector<std::string> lines;
    RunWithRecords(site.settings, c.dir, lines, [&](TMainForm& form) {
      ASSERT_TRUE(
          WaitFor([&] { return lines.size() == 1 && !messages.shown.empty(); }, kStepLimitMs))
          << lines.size() << " lines, " << messages.shown.size() << " messages"
          << (messages.shown.empty() ? "" : ", the first: " + messages.shown[0].text);
      const std::string message =
          "The file could not be written in " + c.dir + ": " + c.reason + ".";
      EXPECT_NE(lines[0].find(R"("saved_error":")" + message + "\"}"), std::string::npos)
          << lines[0];
      EXPECT_EQ(lines[0].find(R"("saved":)"), std::string::npos);
      EXPECT_NE(lines[0].find(R"("outcome":"result")"), std::string::npos);
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].text, message);
      EXPECT_EQ(messages.shown[0].icon, ui::Icon::Error);
      // Time is what this checks: the result is still there after the message.
      PumpFor(300);
      EXPECT_TRUE(form.Image2.get_visible());
      ASSERT_TRUE(form.ShownAnswer());
      EXPECT_EQ(form.ShownAnswer()->fields.size(), kFields.size());
      EXPECT_TRUE(form.NewButton.get_sensitive());
      EXPECT_EQ(lines.size(), 1u);
    });
    EXPECT_EQ(folder.Files(), before);
  }
  if (!readOnly.why.empty()) GTEST_SKIP() << "no read-only folder: " << readOnly.why;
}

// Accepts the open save dialog in `dir` once it shows; what it suggested goes to `suggested`.
void AcceptSaveDialogIn(const std::string& dir, std::string& suggested, bool accept = true) {
  ASSERT_TRUE(WaitFor([] { return ShownDialog(GTK_TYPE_FILE_CHOOSER_DIALOG) != nullptr; }, 10000));
  GtkWidget* dialog = ShownDialog(GTK_TYPE_FILE_CHOOSER_DIALOG);
  gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  suggested = name ? name : "";
  g_free(name);
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_SAVE);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), dir.c_str());
  // The folder loads on its own time; the user presses the button once it shows.
  EXPECT_TRUE(WaitFor(
      [&] {
        gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
        const bool there = folder && dir == folder;
        g_free(folder);
        return there;
      },
      5000));
  GtkWidget* button = gtk_dialog_get_widget_for_response(
      GTK_DIALOG(dialog), accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(button);
  gtk_button_clicked(GTK_BUTTON(button));
  EXPECT_TRUE(WaitFor([] { return !ui::SaveDialogOpen(); }, 5000));
}

// Ctrl+S and the result's menu open the save dialog with the record's name; the file is the
// record of what the box shows, and a name taken gets the next number.
TEST(Record, CtrlSAndTheMenuSaveThroughTheSaveDialog) {
  const Zone zone;
  Standin site;
  ScratchFolder folder;
  std::vector<std::string> lines;
  RunWithRecords(site.settings, "", lines, [&](TMainForm& form) {
    // Nothing to save before a result.
    PressKey(form, GDK_KEY_s, GDK_CONTROL_MASK);
    PumpFor(100);
    EXPECT_FALSE(ui::SaveDialogOpen());
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, kStepLimitMs));
    // Without --save-dir nothing is saved by itself, and the line says nothing of a record.
    EXPECT_EQ(lines[0].find("saved"), std::string::npos);
    EXPECT_TRUE(folder.Files().empty());

    PressKey(form, GDK_KEY_s, GDK_CONTROL_MASK);
    std::string suggested;
    AcceptSaveDialogIn(folder.Path(), suggested);
    EXPECT_EQ(suggested, kStem + ".pdf");
    ASSERT_TRUE(WaitFor([&] { return folder.Files().size() == 1; }, 5000));
    EXPECT_EQ(folder.Files(), std::vector<std::string>{kStem + ".pdf"});
    ExpectRecord(folder.Path() + "/" + kStem + ".pdf", site.settings.site, form);

    // The menu beside "Copiaza", in that order.
    const std::vector<Gtk::Widget*> items = form.Image2Menu.get_children();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], &form.CopyItem);
    EXPECT_EQ(items[1], &form.SaveItem);
    EXPECT_EQ(items[2], &form.PrintItem);
    EXPECT_EQ(form.SaveItem.get_label(), "Salvează ca PDF…");
    EXPECT_EQ(form.PrintItem.get_label(), "Tipărește…");
    form.SaveItem.activate();
    AcceptSaveDialogIn(folder.Path(), suggested);
    ASSERT_TRUE(WaitFor([&] { return folder.Files().size() == 2; }, 5000));
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{kStem + "-2.pdf", kStem + ".pdf"}));

    // Cancelled, nothing is written, and the result stays.
    form.SaveItem.activate();
    AcceptSaveDialogIn(folder.Path(), suggested, false);
    PumpFor(200);
    EXPECT_EQ(folder.Files().size(), 2u);
    EXPECT_TRUE(form.Image2.get_visible());
  });
}

// The printer that prints to a file, from GTK's own backend.
std::string FilePrinterName() {
  std::string name;
  gtk_enumerate_printers(
      [](GtkPrinter* printer, gpointer data) -> gboolean {
        if (!gtk_printer_is_virtual(printer) || !gtk_printer_accepts_pdf(printer)) return FALSE;
        *static_cast<std::string*>(data) = gtk_printer_get_name(printer);
        return TRUE;
      },
      &name, nullptr, TRUE);
  return name;
}

// Ctrl+P opens the print dialog; printed to a file through GTK's "Print to File", the page is
// the record. No printer is needed.
TEST(Record, CtrlPPrintsTheRecordThroughThePrintDialog) {
  const Zone zone;
  Standin site;
  ScratchFolder folder;
  const std::string printer = FilePrinterName();
  ASSERT_FALSE(printer.empty()) << "GTK's print-to-file backend is missing";
  const std::string printed = folder.Path() + "/printed.pdf";
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, printer.c_str());
  gchar* uri = g_filename_to_uri(printed.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(uri);
  ui::SetLastPrintSettings(settings);
  g_object_unref(settings);
  std::vector<std::string> lines;
  RunWithRecords(site.settings, "", lines, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, kStepLimitMs));
    PressKey(form, GDK_KEY_p, GDK_CONTROL_MASK);
    ASSERT_TRUE(WaitFor([] { return ShownDialog(GTK_TYPE_PRINT_UNIX_DIALOG) != nullptr; }, 10000));
    auto* dialog = GTK_PRINT_UNIX_DIALOG(ShownDialog(GTK_TYPE_PRINT_UNIX_DIALOG));
    // The dialog lists its printers as the backends find them.
    ASSERT_TRUE(WaitFor(
        [&] {
          GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(dialog);
          return selected && printer == gtk_printer_get_name(selected);
        },
        10000));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    ASSERT_TRUE(WaitFor([&] { return !ui::Printing(); }, kStepLimitMs));
    ASSERT_EQ(folder.Files(), std::vector<std::string>{"printed.pdf"});
    const std::string text = pdf_testing::Text(printed);
    EXPECT_NE(text.find("Check of the fiscal code 12345674"), std::string::npos) << text;
    EXPECT_NE(text.find("Checked on: 2027-01-03 01:15:04 EET (UTC+02:00)"), std::string::npos);
    ExpectAnswerText(text, site.settings.site);
    EXPECT_EQ(pdf_testing::Info(printed)["Pages"], "1");
    const std::vector<gfx::Bitmap> pictures = pdf_testing::Pictures(printed);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pdf_testing::PictureDifference(pictures[0], form.Image2.Picture()), "");
    EXPECT_TRUE(form.Image2.get_visible());
  });
  ui::SetLastPrintSettings(nullptr);
}

// The built program with --json and --save-dir in Romanian: the record's words are the
// user's language, as the program's messages are.
TEST(Record, TheProgramsRecordIsInTheUsersLanguage) {
  Standin site;
  ScratchFolder folder;
  ChildProcess program(PELVORIK_PATH, {"--json", "--save-dir", folder.Path(), kCif},
                       {{"PELVORIK_SITE", site.settings.site},
                        {"PELVORIK_CAPTCHA_SETTLE_MS", "0"},
                        {"PELVORIK_RESULT_SETTLE_MS", "0"},
                        {"LC_ALL", "ro_RO.UTF-8"},
                        {"TZ", "Europe/Bucharest"}},
                       {"LANGUAGE"});
  const std::string line = program.ReadLine(kStepLimitMs);
  std::smatch saved;
  ASSERT_TRUE(std::regex_search(line, saved, std::regex(R"("saved":"([^"]+)\")"))) << line;
  EXPECT_EQ(folder.Files().size(), 1u);
  const std::string text = pdf_testing::Text(saved[1].str());
  for (const char* expected : {"Verificarea codului fiscal 12345674", "Cod fiscal: 12345674",
                               "Adresa paginii:", "Verificat la: ", "Data trimisă de site:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  ExpectAnswerText(text, site.settings.site);
  testing_support::XDisplay display;
  const testing_support::WindowBox window = display.FindWindow("Tarvendo", program.Pid());
  ASSERT_TRUE(window);
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

}  // namespace
