// Pages written against the program, on the real engine: each row is a page and what the
// program does with it. None of them can change what it measures, finds, reads or submits.
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "BrowserHarness.h"
#include "FormOnFixtures.h"
#include "Main.h"
#include "WebUtils.h"
#include "dom/Strings.h"
#include "ui/MessagePump.h"
#include "webkit/PageProcess.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// A 700 x 400 page, green with a red square at its bottom right; everything else sits in a
// 10 x 10 box at the top left, so that it changes neither the size nor the picture.
const char* const kMeasuredHead = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html { scroll-behavior: smooth } body { margin: 0 }</style></head><body>
<div style="width:700px;height:400px;background:#00ff00;position:relative">
<div style="position:absolute;left:600px;top:300px;width:100px;height:100px;background:#ff0000">
</div><img src="/pic.png" style="position:absolute;left:300px;top:200px;width:20px;height:10px">
</div>
<div style="position:absolute;left:0;top:0;width:10px;height:10px;overflow:hidden">)";
const char* const kMeasuredTail = "</div></body></html>";

// Elements named after every member of the document, the window, the form and the element
// that the page scripts read.
const char* const kNamedMembers = R"(
<img name="scrollingElement"><img name="documentElement"><img name="body"><img name="URL">
<img name="readyState"><img name="contentType"><img name="addEventListener">
<iframe name="scrollTo"></iframe><img name="images"><img id="__pelvorik" name="webkit">
<form name="forms" action="/answer.html"><input name="q"></form>
<form name="codfiscalForm" action="/answer.html" method="post">
<input name="cod"><input name="captcha"><input name="elements"><input name="length">
<input name="name"><input name="submit"><input name="clientWidth"><input name="scrollTop">
<input name="scrollHeight"><input name="id"><input name="tagName"><input name="parentElement">
</form>)";
const std::vector<std::string> kNamedFields{
    "cod",         "captcha",   "elements",     "length", "name",    "submit",
    "clientWidth", "scrollTop", "scrollHeight", "id",     "tagName", "parentElement"};

// The page's own scripts replace what the isolated world might otherwise call.
const char* const kTampering = R"(<script>
const forged = { get() { return null; }, set() {}, configurable: true };
for (const name of ['URL', 'forms', 'body', 'images', 'scrollingElement', 'documentElement',
                    'readyState'])
  Object.defineProperty(Document.prototype, name, forged);
for (const name of ['clientWidth', 'clientHeight', 'scrollWidth', 'scrollHeight', 'scrollLeft',
                    'scrollTop', 'id', 'tagName'])
  Object.defineProperty(Element.prototype, name, forged);
for (const proto of [HTMLFormElement.prototype, HTMLInputElement.prototype])
  for (const name of ['name', 'value', 'elements', 'length'])
    if (Object.getOwnPropertyDescriptor(proto, name)) Object.defineProperty(proto, name, forged);
Object.defineProperty(HTMLImageElement.prototype, 'src', forged);
for (const name of ['left', 'top', 'width', 'height'])
  Object.defineProperty(DOMRectReadOnly.prototype, name, forged);
Element.prototype.getBoundingClientRect = () => ({ left: 1, top: 1, width: 1, height: 1 });
HTMLFormElement.prototype.submit = () => {};
HTMLFormControlsCollection.prototype.namedItem = () => null;
HTMLCollection.prototype.item = () => null;
Element.prototype.scrollTo = () => {};
window.scrollTo = () => {};
Object.getOwnPropertyDescriptor = () => forged;
String.fromCharCode = () => 'X';
String.prototype.charCodeAt = () => 0;
Math.round = () => 7;
Map.prototype.get = () => undefined;
</script>)";

const char* const kAnswerPage = "<!DOCTYPE html><html><body><p>answer</p></body></html>";

// Strings that hold U+0000 and lone surrogates can only be made by script.
const char* const kStringsPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<form><input name="p"></form>
<form name="last" action="/answer.html" method="post"><input name="f"><input name="g"></form>
<script>
document.forms[0].name = 'n\uDC00m\u0000z';
const fields = document.forms[1].elements;
fields.f.value = 'x\u0000y\uD800z';
fields.g.value = 'gv';
fields.g.name = 'g\u0000h';
</script></body></html>)";

// Two fields of one name, and a fieldset that bears the other field's name as its id.
const char* const kTwicePage = R"(<!DOCTYPE html><html><body><form name="zero"></form>
<form name="codfiscalForm" action="/answer.html" method="post">
<input name="cod" value="a"><input name="cod" value="b">
<fieldset id="captcha"></fieldset><input name="captcha" value="c"><input name="other" value="o">
</form></body></html>)";

// Goes back by itself on its first visit.
const char* const kHistoryB = R"(<!DOCTYPE html><html><body>
<form name="b0"></form><form name="b1"><input name="cod" value="from-b"></form>
<script>
if (performance.getEntriesByType('navigation')[0].type === 'navigate')
  setTimeout(() => history.back(), 0);
</script></body></html>)";

// Goes forward once its field "go" says so.
const char* const kHistoryA = R"(<!DOCTYPE html><html><body>
<form name="a0"></form><form name="a1"><input name="cod" value="from-a"><input name="go"></form>
<script>
setInterval(() => {
  if (document.forms[1].elements.go.value === 'forward') history.forward();
}, 20);
</script></body></html>)";

const char* const kPopupPage = R"(<!DOCTYPE html><html><body>
<form name="zero"></form><form name="one"><input name="opened"><input name="clicked"></form>
<a id="link" href="/answer.html" target="_blank">elsewhere</a>
<script>
const fields = document.forms[1].elements;
fields.opened.value = String(window.open('/answer.html', '_blank', 'width=300,height=300'));
document.getElementById('link').click();
fields.clicked.value = 'yes';
</script></body></html>)";

// Asks on a click, so that the requests come with a user's gesture. Notifications and pointer
// lock the engine refuses by itself; location and the clipboard reach the program.
const char* const kPermissionPage = R"(<!DOCTYPE html><html><body style="margin:0">
<form name="zero"></form><form name="one"><input name="notification"><input name="lock">
<input name="location"><input name="clipboard"></form>
<div id="area" style="position:absolute;left:0;top:0;width:2000px;height:2000px"></div>
<script>
const fields = document.forms[1].elements;
const area = document.getElementById('area');
document.addEventListener('pointerlockerror', () => { fields.lock.value = 'refused'; });
document.addEventListener('pointerlockchange', () => { fields.lock.value = 'locked'; });
area.addEventListener('click', () => {
  Notification.requestPermission().then((answer) => { fields.notification.value = answer; },
                                        () => { fields.notification.value = 'failed'; });
  area.requestPointerLock();
  navigator.geolocation.getCurrentPosition(() => { fields.location.value = 'granted'; },
                                           (e) => { fields.location.value = 'error ' + e.code; });
  navigator.clipboard.readText().then(() => { fields.clipboard.value = 'read'; },
                                      (e) => { fields.clipboard.value = e.name; });
});
</script></body></html>)";

class HostilePage;

struct Row {
  const char* name;
  const char* does;  // what the program does with the page
  std::string page;
  std::function<void(HostilePage&)> check;
};

// Names the row in test listings instead of dumping its page.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name << ": " << row.does; }

class HostilePage : public FormOnFixtures, public ::testing::WithParamInterface<Row> {
 public:
  void SetUp() override {
    server_.Add("/agenticod.html", kAnswerPage);
    server_.Add("/answer.html", kAnswerPage);
    server_.Add("/history-b.html", kHistoryB);
    StartForm();
    windowsAtStart_ = Gtk::Window::list_toplevels().size();
  }

  std::size_t windowsAtStart_ = 0;
  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::u16string DocumentUrl() {
    auto doc = dom::As<dom::Document>(form_->WebBrowser1.Document());
    return doc ? doc->URL() : u"(no document)";
  }
  std::string Read(std::int32_t formIndex, const std::string& field) {
    std::string value = "untouched";
    form_->ReadFieldValue(formIndex, field, value);
    return value;
  }
  // Pumps until the control reports `path` as its complete document.
  bool WaitForDocument(const std::string& path) {
    return ui::PumpUntil(
        [&] {
          try {
            return form_->WebBrowser1.ReadyState() == 4 && form_->WebBrowser1.Document() &&
                   DocumentUrl() == dom::ToWide(Url(path));
          } catch (const dom::Error& e) {
            // The document went between the two calls, as it does while a page goes back or
            // forward by itself: the load goes on.
            if (std::string(e.what()) != "The page has changed.") throw;
            return false;
          }
        },
        10s);
  }
  // A click of the primary button on the page, as the pointer would give it.
  void ClickPage() {
    form_->show();
    ASSERT_TRUE(ui::PumpUntil([&] { return form_->get_mapped(); }, 10s));
    // Lets the page's process take the view's new size; that side cannot be read from here.
    testing_support::PumpFor(200);
    GtkWidget* view = form_->WebBrowser1.Widget().gobj();
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(view));
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view)));
      event->button.send_event = TRUE;
      event->button.time = GDK_CURRENT_TIME;
      event->button.x = 20;
      event->button.y = 20;
      event->button.button = 1;
      gdk_event_set_device(event, gdk_seat_get_pointer(seat));
      gtk_widget_event(view, event);
      gdk_event_free(event);
      // Lets the press be handled before the release; no one state marks it done.
      testing_support::PumpFor(50);
    }
  }
  const std::vector<testing_support::Posted>& Posts() const { return server_.Posts(); }
  TMainForm& Form() { return *form_; }
  std::vector<ui::MessageRecord>& Messages() { return messages_; }
  bool WaitComplete() { return FormOnFixtures::WaitComplete(); }
};

// The measured page is measured, drawn, listed, written and submitted as if nothing in it
// were named or replaced.
void ChecksTheMeasuredPage(HostilePage& t) {
  TMainForm& form = t.Form();
  EXPECT_EQ(t.DocumentUrl(), dom::ToWide(t.Url("/measured.html")));
  const TPoint size = GetPageSize(form.WebBrowser1);
  EXPECT_EQ(size.X, 700);
  EXPECT_EQ(size.Y, 400);
  const gfx::Bitmap snapshot = CapturePageScaled(form.WebBrowser1, 1.0);
  ASSERT_EQ(snapshot.Width(), 700);
  ASSERT_EQ(snapshot.Height(), 400);
  EXPECT_EQ(snapshot.Pixel(650, 350), 0x0000FFu);  // red, in the low byte
  EXPECT_EQ(snapshot.Pixel(100, 100), 0x00FF00u);
  EXPECT_EQ(snapshot.Pixel(699, 399), 0x0000FFu);
  EXPECT_EQ(dom::As<dom::Document>(form.WebBrowser1.Document())->ImageBoxByFileName(u"pic.png"),
            (dom::Box{300, 200, 20, 10}));
  EXPECT_EQ(ListFormNames(dom::As<dom::Document>(form.WebBrowser1.Document())),
            (NameList{"forms", "codfiscalForm"}));
  EXPECT_EQ(form.ListFormFieldNames("codfiscalForm"), kNamedFields);
  std::string expected;
  for (const std::string& name : kNamedFields) {
    form.WriteFieldValue(1, name, "v-" + name);
    EXPECT_EQ(t.Read(1, name), "v-" + name);
    expected += (expected.empty() ? "" : "&") + name + "=v-" + name;
  }
  form.SubmitForm(1);
  ASSERT_TRUE(t.WaitForDocument("/answer.html"));
  ASSERT_EQ(t.Posts().size(), 1u);
  EXPECT_EQ(t.Posts()[0].body, expected);
}

const Row kRows[] = {
    {"NamedMembers", "measures, draws, finds, writes and submits as if nothing were named",
     kMeasuredHead + std::string(kNamedMembers) + kMeasuredTail, ChecksTheMeasuredPage},
    // Without a doctype the body, not the root, scrolls the page.
    {"NamedMembersInQuirksMode", "measures through the document's own scroll element",
     std::string(kMeasuredHead).substr(std::string("<!DOCTYPE html>").size()) + kNamedMembers +
         kMeasuredTail,
     ChecksTheMeasuredPage},
    {"PrototypeTampering", "ignores what the page's own scripts replace",
     kMeasuredHead + std::string(kNamedMembers) + kMeasuredTail + kTampering,
     ChecksTheMeasuredPage},
    {"NulAndSurrogateStrings",
     "reads names and values to their last code unit (U+0000 kept, a lone surrogate made "
     "U+FFFD); \"n\" matches no longer name",
     kStringsPage,
     [](HostilePage& t) {
       TMainForm& form = t.Form();
       EXPECT_EQ(ListFormNames(dom::As<dom::Document>(form.WebBrowser1.Document())),
                 (NameList{"n\xEF\xBF\xBDm\0z"s, "last"}));
       EXPECT_EQ(t.Read(1, "f"), "x\0y\xEF\xBF\xBDz"s);
       // No form is named "n", so the listing falls to the last form.
       EXPECT_EQ(form.ListFormFieldNames("n"), (NameList{"f", "g\0h"s}));
       EXPECT_EQ(t.Read(1, "g"), "untouched");
       EXPECT_EQ(t.Read(1, "g\0h"s), "gv");
       form.WriteFieldValue(1, "f", "a\0b"s);
       EXPECT_EQ(t.Read(1, "f"), "a\0b"s);
       // The memo cannot hold U+0000 and shows U+FFFD for it.
       form.Button2Click();
       EXPECT_EQ(form.Memo1.Lines(), (NameList{"n\xEF\xBF\xBDm\xEF\xBF\xBDz", "last"}));
     }},
    {"TwoElementsOfOneName",
     "raises an error that names the field and changes nothing; a field of its own name still "
     "works",
     kTwicePage,
     [](HostilePage& t) {
       TMainForm& form = t.Form();
       for (const char* name : {"cod", "captcha"}) {
         SCOPED_TRACE(name);
         try {
           form.WriteFieldValue(1, name, "1");
           ADD_FAILURE() << "no error";
         } catch (const dom::Error& e) {
           EXPECT_EQ(e.what(), "The form holds several elements named \""s + name + "\".");
           EXPECT_EQ(e.code(), dom::E_NOINTERFACE);
         }
         std::string value = "untouched";
         EXPECT_THROW(form.ReadFieldValue(1, name, value), dom::Error);
         EXPECT_EQ(value, "untouched");
       }
       EXPECT_EQ(t.Read(1, "other"), "o");
       form.WriteFieldValue(1, "other", "p");
       form.SubmitForm(1);
       ASSERT_TRUE(t.WaitForDocument("/answer.html"));
       ASSERT_EQ(t.Posts().size(), 1u);
       EXPECT_EQ(t.Posts()[0].body, "cod=a&cod=b&captcha=c&other=p");
     }},
    {"HistoryBackAndForward",
     "knows the document after the page goes back and forward; a reference into the document "
     "it left says \"The page has changed.\"",
     kHistoryA,
     [](HostilePage& t) {
       TMainForm& form = t.Form();
       auto left = form.GetFormByIndex(1, dom::As<dom::Document>(form.WebBrowser1.Document()));
       ASSERT_TRUE(left);
       form.WebBrowser1.Navigate(dom::ToWide(t.Url("/history-b.html")));
       // The second page goes back at once, to a new load of the first.
       ASSERT_TRUE(t.WaitForDocument("/measured.html")) << dom::ToAnsi(t.DocumentUrl());
       EXPECT_EQ(t.Read(1, "cod"), "from-a");
       try {
         left->name();
         ADD_FAILURE() << "no error";
       } catch (const dom::Error& e) {
         EXPECT_STREQ(e.what(), "The page has changed.");
       }
       // The page goes forward as soon as it sees the value, which may be before the write's
       // answer is back: then the write says that the page has changed, which is as true.
       try {
         form.WriteFieldValue(1, "go", "forward");
       } catch (const dom::Error& e) {
         EXPECT_STREQ(e.what(), "The page has changed.");
       }
       ASSERT_TRUE(t.WaitForDocument("/history-b.html")) << dom::ToAnsi(t.DocumentUrl());
       EXPECT_EQ(t.Read(1, "cod"), "from-b");
       EXPECT_EQ(ListFormNames(dom::As<dom::Document>(form.WebBrowser1.Document())),
                 (NameList{"b0", "b1"}));
     }},
    {"WindowOpen", "opens no window: window.open answers null, a link to a new window goes nowhere",
     kPopupPage,
     [](HostilePage& t) {
       ASSERT_TRUE(ui::PumpUntil([&] { return t.Read(1, "clicked") == "yes"; }, 5s));
       // Time is what this checks: no window opens late.
       testing_support::PumpFor(500);
       EXPECT_EQ(t.Read(1, "opened"), "null");
       EXPECT_EQ(Gtk::Window::list_toplevels().size(), t.windowsAtStart_);
       EXPECT_EQ(t.DocumentUrl(), dom::ToWide(t.Url("/measured.html")));
     }},
    {"PermissionRequest",
     "denies what the page asks for, even on a click: notifications, pointer lock, location, "
     "the clipboard",
     kPermissionPage,
     [](HostilePage& t) {
       t.ClickPage();
       const char* const fields[] = {"notification", "lock", "location", "clipboard"};
       ASSERT_TRUE(ui::PumpUntil(
           [&] {
             for (const char* field : fields)
               if (t.Read(1, field).empty()) return false;
             return true;
           },
           5s));
       EXPECT_EQ(t.Read(1, "notification"), "denied");
       EXPECT_EQ(t.Read(1, "location"), "error 1");  // PERMISSION_DENIED
       EXPECT_EQ(t.Read(1, "clipboard"), "NotAllowedError");
       EXPECT_EQ(t.Read(1, "lock"), "refused");
     }},
};

TEST_P(HostilePage, DoesWhatTheRowSays) {
  const Row& row = GetParam();
  server_.Add("/measured.html", row.page);
  Load("/measured.html");
  row.check(*this);
  EXPECT_TRUE(messages_.empty()) << messages_.front().text;
}

INSTANTIATE_TEST_SUITE_P(Pages, HostilePage, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// Whether bubblewrap can make its namespaces here, tried the way the engine tries it.
bool MachineCanSandbox() {
  return std::system(
             "bwrap --ro-bind / / --proc /proc --dev /dev --unshare-all true "
             ">/dev/null 2>&1") == 0;
}

class PageProcess : public FormOnFixtures {
 protected:
  void SetUp() override {
    server_.Add("/agenticod.html", kAnswerPage);
    StartForm();
  }
};

TEST_F(PageProcess, RunsInTheSandboxWhereTheMachineAllowsIt) {
  const webkit::PageSandbox state = webkit::PageProcessSandbox();
  ASSERT_NE(state, webkit::PageSandbox::kNoPageProcess);
  if (!MachineCanSandbox()) {
    // The program goes on without it: the page loaded all the same.
    EXPECT_EQ(dom::As<dom::Document>(form_->WebBrowser1.Document())->URL(),
              dom::ToWide(server_.Url("/agenticod.html")));
    GTEST_SKIP() << "bubblewrap cannot make namespaces on this machine";
  }
  EXPECT_EQ(state, webkit::PageSandbox::kOn);
}

}  // namespace
