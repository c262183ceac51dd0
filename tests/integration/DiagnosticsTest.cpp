// The hidden diagnostic commands, clicked in-process on a real main window: the memo's lines,
// the write command, the find dialog, and which errors reach the default error handler.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormOnFixtures.h"
#include "Main.h"
#include "dom/Strings.h"
#include "ui/MessageBox.h"
#include "ui/MessagePump.h"

namespace {

const char* const kLookupPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<p>Cautare dupa cod fiscal</p>
<form name="searchForm" action="/search.html"><input name="q"></form>
<form name="codfiscalForm" action="/answer.html" method="post">
<input type="text" name="cod"><input type="text" name="captcha"><input type="submit" value="Cauta">
</form></body></html>)";

const char* const kFilledPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<form name="searchForm"><input name="q"></form>
<form name="codfiscalForm"><input name="cod" value="old"><input name="captcha" value="X7k ș">
</form></body></html>)";

const char* const kOtherPage = R"(<!DOCTYPE html><html><body>
<form name="first"><input name="f"></form><form name="last"><input name="l"></form>
</body></html>)";

// A document of the engine that is not an HTML document.
const char* const kSvgPage =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" height="5"/></svg>)";

const std::string kLabel = "Field : \"cod\", value:";

class Diagnostics : public FormOnFixtures {
 protected:
  void SetUp() override {
    server_.Add("/agenticod.html", kLookupPage);
    server_.Add("/filled.html", kFilledPage);
    server_.Add("/other.html", kOtherPage);
    server_.Add("/image.svg", kSvgPage, "image/svg+xml");
    StartForm();
  }
  // Clicks go through the window's handler guard, as a user's would.
  Gtk::Button& ButtonOf(char which) {
    switch (which) {
      case '1':
        return form_->Button1;
      case '2':
        return form_->Button2;
      case '3':
        return form_->Button3;
      case '4':
        return form_->Button4;
      case '6':
        return form_->Button6;
      default:
        return form_->Button7;
    }
  }
  void Click(const std::string& buttons) {
    for (char which : buttons) ButtonOf(which).clicked();
  }
  std::string Read(const std::string& field) {
    std::string value = "untouched";
    form_->ReadFieldValue(1, field, value);
    return value;
  }
};

TEST_F(Diagnostics, CommandsLeaveTheseLinesInTheMemo) {
  struct Case {
    const char* page;
    std::string clicks;  // the buttons, by number, in order
    NameList lines;
  };
  const std::vector<Case> cases{
      {"/agenticod.html", "", {"Memo1"}},
      {"/agenticod.html", "7", {"Memo1"}},
      {"/agenticod.html", "2", {"searchForm", "codfiscalForm"}},
      {"/agenticod.html", "22", {"searchForm", "codfiscalForm"}},
      {"/agenticod.html", "3", {"Memo1", kLabel}},
      {"/agenticod.html", "33", {"Memo1", kLabel, kLabel}},
      {"/agenticod.html", "6", {"Memo1", "cod", "captcha", ""}},
      {"/agenticod.html", "236", {"searchForm", "codfiscalForm", kLabel, "cod", "captcha", ""}},
      {"/agenticod.html", "32", {"searchForm", "codfiscalForm"}},
      {"/filled.html", "3", {"Memo1", kLabel + "X7k ș"}},
      {"/other.html", "6", {"Memo1", "l"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " clicks " + c.clicks);
    Load(c.page);
    form_->Memo1.SetLines({"Memo1"});
    Click(c.clicks);
    EXPECT_EQ(form_->Memo1.Lines(), c.lines);
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Diagnostics, WriteSetsBothFieldsFromTheEditFieldsWithoutSubmitting) {
  struct Case {
    const char* cif;
    const char* kaptcha;
  };
  for (const Case& c : std::vector<Case>{{"RO123 ăș", "a\"b'c"}, {"", ""}}) {
    SCOPED_TRACE(c.cif);
    Load("/filled.html");
    form_->CIF.set_text(c.cif);
    form_->kaptcha.set_text(c.kaptcha);
    Click("4");
    EXPECT_EQ(Read("cod"), c.cif);
    EXPECT_EQ(Read("captcha"), c.kaptcha);
    EXPECT_EQ(form_->WebBrowser1.ReadyState(), 4);
    EXPECT_EQ(form_->Memo1.Lines(), NameList{"Memo1"});
  }
  EXPECT_TRUE(server_.Posts().empty());
  EXPECT_TRUE(messages_.empty());
}

// A document that is not HTML makes each command fail with a message and keep the memo.
TEST_F(Diagnostics, ErrorsOfTheCommandsReachTheDefaultHandler) {
  Load("/image.svg");
  ASSERT_NE(form_->WebBrowser1.Document(), nullptr);
  for (const std::string clicks : {"2", "3", "4", "6"}) {
    SCOPED_TRACE(clicks);
    messages_.clear();
    Click(clicks);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Error);
    EXPECT_EQ(messages_[0].caption, "Tarvendo");
    EXPECT_EQ(messages_[0].text, "The page object is not an HTML document.");
    EXPECT_EQ(form_->Memo1.Lines(), NameList{"Memo1"});
  }
}

// The find dialog's window, if one has been made.
Gtk::Window* FindWindow() {
  Gtk::Window* found = nullptr;
  int count = 0;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_title() == "Find") found = window, ++count;
  EXPECT_LE(count, 1) << "more than one find dialog";
  return found;
}

Gtk::Entry* EntryOf(Gtk::Widget& widget) {
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) return entry;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children())
      if (Gtk::Entry* entry = EntryOf(*child)) return entry;
  return nullptr;
}

void PressEscape(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.send_event = TRUE;
  event->key.keyval = GDK_KEY_Escape;
  gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
}

TEST_F(Diagnostics, FindDialogOpensOnceAboveTheWindowSearchesAndClosesOnEscape) {
  form_->show();
  form_->Timer2.SetEnabled(false);  // the captcha timer is not under test here
  Click("1");
  ASSERT_TRUE(form_->WebBrowser1.FindDialogOpen());
  Gtk::Window* dialog = FindWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->get_visible());
  EXPECT_EQ(dialog->get_transient_for(), form_.get());
  Click("1");
  EXPECT_EQ(FindWindow(), dialog);

  Gtk::Entry* entry = EntryOf(*dialog);
  ASSERT_NE(entry, nullptr);
  const auto failed = [&] { return entry->get_style_context()->has_class("error"); };
  entry->set_text("zqxjv");
  EXPECT_TRUE(ui::PumpUntil(failed, std::chrono::milliseconds(5000)));
  entry->set_text("cautare");
  EXPECT_TRUE(ui::PumpUntil([&] { return !failed(); }, std::chrono::milliseconds(5000)));

  PressEscape(*dialog);
  EXPECT_FALSE(form_->WebBrowser1.FindDialogOpen());
  EXPECT_FALSE(dialog->get_visible());
  Click("1");
  EXPECT_TRUE(form_->WebBrowser1.FindDialogOpen());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Diagnostics, FindDialogOnADocumentWithoutCommandTargetDoesNothing) {
  Load("/image.svg");
  ASSERT_NE(form_->WebBrowser1.Document(), nullptr);
  Click("1");
  EXPECT_FALSE(form_->WebBrowser1.FindDialogOpen());
  EXPECT_EQ(FindWindow(), nullptr);
  EXPECT_TRUE(messages_.empty());
}

// Without a document, the commands answer as for a page without forms, and say nothing.
class DiagnosticsWithoutDocument : public FormOnFixtures {
 protected:
  void SetUp() override { StartFormWithoutDocument(); }
};

TEST_F(DiagnosticsWithoutDocument, CommandsFindNothing) {
  TMainForm& form = *form_;
  struct Case {
    Gtk::Button& button;
    NameList lines;
  };
  for (const Case& c : std::vector<Case>{{form.Button1, {"Memo1"}},
                                         {form.Button2, {}},
                                         {form.Button3, {"Memo1", kLabel}},
                                         {form.Button4, {"Memo1"}},
                                         {form.Button6, {"Memo1"}}}) {
    SCOPED_TRACE(c.button.get_label());
    form.Memo1.SetLines({"Memo1"});
    c.button.clicked();
    EXPECT_EQ(form.Memo1.Lines(), c.lines);
  }
  EXPECT_FALSE(form.WebBrowser1.FindDialogOpen());
  EXPECT_TRUE(messages_.empty());
}

// The guarded region of ShowFindDialog, on a browser whose calls fail where a test says.
class FakeTarget : public dom::CommandTarget {
 public:
  explicit FakeTarget(bool fails) : fails_(fails) {}
  bool Offers(dom::Iid iid) const override { return iid == dom::Iid::CommandTarget; }
  dom::HRESULT Exec(const dom::Guid& group, std::uint32_t id, std::uint32_t option) override {
    seen = {group.data1, id, option};
    if (fails_) throw dom::Error(dom::E_FAIL, "exec failed");
    return dom::E_FAIL;  // a failing code is ignored too
  }
  std::vector<std::uint32_t> seen;

 private:
  bool fails_;
};

class FakeBrowser : public dom::Browser {
 public:
  std::function<dom::ObjectPtr(int)> document;
  int reads = 0;
  void Navigate(const std::u16string&) override {}
  int ReadyState() const override { return dom::kComplete; }
  dom::ObjectPtr Document() override { return document(++reads); }
  std::unique_ptr<dom::UpdateHold> HoldUpdates() override { return nullptr; }
};

TEST(ShowFindDialog, DropsEveryErrorButThatOfTheFirstRead) {
  auto working = std::make_shared<FakeTarget>(false);
  auto failing = std::make_shared<FakeTarget>(true);
  auto plain = std::make_shared<FakeTarget>(false);
  struct Case {
    const char* label;
    std::function<dom::ObjectPtr(int)> document;
    bool throws;
    std::shared_ptr<FakeTarget> execs;  // the target whose Exec must have run
  };
  const auto fail = []() -> dom::ObjectPtr { throw dom::Error(dom::E_FAIL, "read failed"); };
  const std::vector<Case> cases{
      {"works", [&](int) { return working; }, false, working},
      {"exec throws", [&](int) { return failing; }, false, failing},
      {"no document", [](int) { return nullptr; }, false, nullptr},
      {"second read throws", [&](int n) { return n == 1 ? dom::ObjectPtr(plain) : fail(); }, false,
       nullptr},
      {"second read empty", [&](int n) { return n == 1 ? dom::ObjectPtr(plain) : nullptr; }, false,
       nullptr},
      {"first read throws", [&](int) { return fail(); }, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (auto* target : {working.get(), failing.get(), plain.get()}) target->seen.clear();
    FakeBrowser browser;
    browser.document = c.document;
    if (c.throws)
      EXPECT_THROW(ShowFindDialog(browser), dom::Error);
    else
      EXPECT_NO_THROW(ShowFindDialog(browser));
    const std::vector<std::uint32_t> findCommand{0xED016940u, 1u, 0u};
    for (auto* target : {working.get(), failing.get(), plain.get()})
      EXPECT_EQ(target->seen.empty(), target != c.execs.get());
    if (c.execs) {
      EXPECT_EQ(c.execs->seen, findCommand);
    }
  }
}

}  // namespace
