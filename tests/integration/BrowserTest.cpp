// The browser control on the real engine: ready state, current document and its address.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "ProcessTree.h"
#include "dom/Interfaces.h"
#include "dom/Strings.h"
#include "ui/MessagePump.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;
using namespace std::chrono_literals;

namespace {

const char* const kPage = "<!DOCTYPE html><html><body><p>one</p></body></html>";

std::u16string DocumentUrl(webkit::WebBrowser& browser) {
  auto doc = dom::As<dom::Document>(browser.Document());
  return doc ? doc->URL() : u"";
}

TEST(BrowserControl, HasNoDocumentBeforeTheFirstNavigation) {
  BrowserHarness harness;
  EXPECT_EQ(harness.browser.ReadyState(), 0);
  EXPECT_EQ(harness.browser.Document(), nullptr);
}

TEST(BrowserControl, ReportsTheNewDocumentOnceLoaded) {
  FixtureServer server;
  server.Add("/a.html", kPage);
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/a.html?x=1")));
  EXPECT_EQ(harness.browser.ReadyState(), 4);
  EXPECT_EQ(DocumentUrl(harness.browser), dom::ToWide(server.Url("/a.html?x=1")));
}

// After Navigate the old document's "complete" must never show, whatever arrives meanwhile.
TEST(BrowserControl, ReadyStateDropsAtOnceAndNeverShowsTheOldDocument) {
  FixtureServer server;
  server.Add("/a.html", kPage);
  server.Add("/c.html", kPage);
  server.Stall("/b.html");
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/a.html")));

  harness.browser.Navigate(dom::ToWide(server.Url("/b.html")));
  std::vector<int> seen{harness.browser.ReadyState()};
  ui::PumpUntil(
      [&] {
        seen.push_back(harness.browser.ReadyState());
        return false;
      },
      std::chrono::milliseconds(800));
  for (int state : seen) EXPECT_LT(state, 3);

  harness.browser.Navigate(dom::ToWide(server.Url("/c.html")));
  ASSERT_TRUE(harness.WaitComplete());
  EXPECT_EQ(DocumentUrl(harness.browser), dom::ToWide(server.Url("/c.html")));
}

// A page whose own scripts shadow or replace what the control relies on changes nothing.
TEST(BrowserControl, PageScriptsCannotReachTheControlsHelpers) {
  FixtureServer server;
  server.Add("/p.html",
             "<!DOCTYPE html><html><body><script>"
             "window.__pelvorik = {doc: 'x'};"
             "Object.defineProperty(Document.prototype, 'URL', {get: () => 'forged'});"
             "</script></body></html>");
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/p.html")));
  EXPECT_EQ(DocumentUrl(harness.browser), dom::ToWide(server.Url("/p.html")));
}

// A page that the server sandboxes runs no scripts, the state reports included: its finished
// load alone must make it complete, or every wait on it runs to its limit.
TEST(BrowserControl, ASandboxedPageBecomesCompleteWhenItsLoadEnds) {
  FixtureServer server;
  server.Add("/a.html", kPage);
  server.Header("/a.html", "Content-Security-Policy", "sandbox");
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/a.html")));
  EXPECT_EQ(harness.browser.ReadyState(), 4);
}

}  // namespace

namespace {

// A refused connection still ends the wait: the engine shows its own error page, which is no
// lookup page (another address, no forms).
// The engine puts an empty page in place of an address on a port it keeps for other services;
// that page is no document of the site, and the navigation fails with its cause.
TEST(BrowserControl, APortTheEngineBlocksEndsTheNavigationWithoutAPage) {
  BrowserHarness harness;
  const std::uint64_t since = harness.browser.Serial();
  harness.browser.Navigate(u"http://127.0.0.1:1/agenticod.html?pagina=domenii");
  ASSERT_TRUE(ui::PumpUntil([&] { return harness.browser.FailureSince(since) != nullptr; }, 10s));
  EXPECT_EQ(harness.browser.FailureSince(since)->message,
            "The page http://127.0.0.1:1/agenticod.html?pagina=domenii did not load: the browser "
            "does not connect to port 1, which is kept for other services.");
  // Time is what this checks: no page comes late after the failure.
  testing_support::PumpFor(300);
  EXPECT_EQ(harness.browser.Document(), nullptr);
  EXPECT_EQ(harness.browser.ReadyState(), dom::kUninitialized);
}

}  // namespace

namespace {

// The first rendered image named kaptcha.jpg, in document order, whatever precedes it, and its
// box in page coordinates wherever the page is scrolled.
TEST(BrowserControl, FindsTheBoxOfTheFirstRenderedImageOfAFileName) {
  const auto img = [](int left, int top, int width, int height, const std::string& rest) {
    return "<img style='position:absolute;left:" + std::to_string(left) +
           "px;top:" + std::to_string(top) + "px' width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "' " + rest + ">";
  };
  const std::string decoys =
      "<img src='kaptcha.jpg' style='display:none' width='204' height='54'>" +
      img(5, 5, 0, 0, "src='kaptcha.jpg'") + img(5, 5, 20, 20, "src='/x/kaptcha.jpg.png'") +
      img(5, 5, 20, 20, "src='/kaptcha.jpg/more'") + img(5, 5, 20, 20, "src='KAPTCHA.JPG'") +
      img(5, 5, 20, 20, "src='/x/my-kaptcha.jpg'") + img(5, 5, 20, 20, "src='/x?f=kaptcha.jpg'") +
      "<form name='images'></form>";
  struct Case {
    const char* name;
    std::string body;
    std::optional<dom::Box> box;
  };
  const std::vector<Case> cases{
      {"after decoys, with a session and a query",
       decoys + img(321, 1234, 204, 54, "src='/apps/kaptcha.jpg;jsessionid=A1B2?t=3'") +
           img(0, 0, 204, 54, "src='kaptcha.jpg'"),
       dom::Box{321, 1234, 204, 54}},
      {"laid out at another size", decoys + img(17, 40, 150, 40, "src='kaptcha.jpg'"),
       dom::Box{17, 40, 150, 40}},
      {"only decoys", decoys, std::nullopt},
  };
  FixtureServer server;
  BrowserHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Add("/page.html",
               "<!DOCTYPE html><html><body style='margin:8px'><div style='height:3000px;"
               "width:2000px'></div>" +
                   c.body + "</body></html>");
    ASSERT_TRUE(harness.Load(server.Url("/page.html")));
    auto doc = dom::As<dom::Document>(harness.browser.Document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->ImageBoxByFileName(u"kaptcha.jpg"), c.box);
    // Page coordinates do not move with the scroll position.
    auto html = dom::As<dom::Element2>(dom::As<dom::Element>(doc->body())->parentElement());
    ASSERT_TRUE(html);
    html->setScrollTop(900);
    html->setScrollLeft(150);
    ASSERT_EQ(html->scrollTop(), 900);
    EXPECT_EQ(doc->ImageBoxByFileName(u"kaptcha.jpg"), c.box);
  }
}

// Whether a picture of the name is still coming: one that the page adds after its load and
// that never arrives is loading; one decoded is decoded; a broken one or none of the name is
// neither, so that nothing waits for it.
TEST(Browser, TellsWhetherAPictureOfTheNameIsStillLoading) {
  // A 1 x 1 GIF; the name, not the format, is what is matched.
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9"
      "\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
      "\x02\x02\x44\x01\x00\x3b",
      43);
  const auto later = [](const std::string& src) {
    // After the load has ended: a picture added during it would hold the load open.
    return "<script>addEventListener('load', () => setTimeout(() => { const i = new Image(); "
           "i.src = '" +
           src + "'; document.body.appendChild(i); }, 0));</script>";
  };
  struct Case {
    const char* name;
    std::string body;
    dom::ImageState state;
  };
  const std::vector<Case> cases{
      {"decoded", "<img src='/ok/kaptcha.jpg'>", dom::ImageState::Decoded},
      {"added after the load, never arriving", later("/stall/kaptcha.jpg"),
       dom::ImageState::Loading},
      {"decoded beside one still arriving",
       "<img src='/ok/kaptcha.jpg'>" + later("/stall/kaptcha.jpg?t=1"), dom::ImageState::Loading},
      {"broken", "<img src='/missing/kaptcha.jpg'>", dom::ImageState::None},
      {"another name still arriving", later("/stall/other.jpg"), dom::ImageState::None},
      {"none", "<p>no picture</p>", dom::ImageState::None},
  };
  FixtureServer server;
  server.Add("/ok/kaptcha.jpg", gif, "image/gif");
  server.Stall("/stall/kaptcha.jpg");
  server.Stall("/stall/other.jpg");
  BrowserHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Add("/page.html", "<!DOCTYPE html><html><body>" + c.body + "</body></html>");
    ASSERT_TRUE(harness.Load(server.Url("/page.html")));
    ASSERT_TRUE(harness.WaitComplete());
    auto doc = dom::As<dom::Document>(harness.browser.Document());
    ASSERT_TRUE(doc);
    // The late pictures come a turn of the page's loop after the load.
    ui::PumpUntil([&] { return doc->ImageStateByFileName(u"kaptcha.jpg") == c.state; },
                  std::chrono::milliseconds(2000));
    EXPECT_EQ(doc->ImageStateByFileName(u"kaptcha.jpg"), c.state);
  }
}

// The environment of every page process below this test process (under the sandbox's
// launcher too), each as one string of NUL-separated entries.
std::vector<std::string> PageProcessEnvironments() {
  std::vector<std::string> found;
  for (int pid : testing_support::Descendants(getpid())) {
    if (testing_support::NameOf(pid).rfind("WebKitWebProces", 0) != 0) continue;
    // Through getline, so that a process that ended meanwhile gives an empty text, not an
    // exception; the environment holds no line breaks that matter here.
    std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
    std::string text;
    std::getline(environ, text, '\x01');
    if (!text.empty()) found.push_back(std::move(text));
  }
  return found;
}

// The page process runs scripts without the engine's JIT compilers, as the program starts it.
TEST(Browser, ThePageProcessRunsScriptsWithoutJit) {
  FixtureServer server;
  server.Add("/page.html", "<!DOCTYPE html><html><body>page</body></html>");
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  const std::vector<std::string> environments = PageProcessEnvironments();
  ASSERT_FALSE(environments.empty());
  const std::string nul(1, '\0');
  for (const std::string& environment : environments)
    EXPECT_NE((nul + environment).find(nul + "JSC_useJIT=false" + nul), std::string::npos);
}

}  // namespace

namespace {

// What the program allows a submission is enforced by the browser itself, so that a page that
// changes its form after the program looked still cannot post elsewhere: the request to
// another origin is never sent, and the submission fails with why.
TEST(BrowserControl, SendsASubmissionOnlyToTheOriginAllowed) {
  FixtureServer site, other;
  other.Add("/answer.html", kPage);
  site.Add("/form.html", "<!DOCTYPE html><html><body><form></form><form method=\"post\" action=\"" +
                             other.Url("/answer.html") +
                             "\"><input name=\"cod\" value=\"12345674\"></form></body></html>");
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(site.Url("/form.html")));
  const auto submit = [&] {
    auto doc = dom::As<dom::Document>(harness.browser.Document());
    auto form = dom::As<dom::FormElement>(dom::As<dom::ElementCollection>(doc->forms())->item(1));
    form->submit();
  };
  harness.browser.SubmitOnlyTo("http://" + site.Host());
  const std::uint64_t since = harness.browser.Serial();
  submit();
  ASSERT_TRUE(
      ui::PumpUntil([&] { return harness.browser.FailureSince(since) != nullptr; }, 5000ms));
  EXPECT_EQ(harness.browser.FailureSince(since)->message,
            "The page " + other.Url("/answer.html") +
                " did not load: it would go to another site than http://" + site.Host() +
                ", so nothing was sent.");
  // Time is what this checks: no request goes out late.
  ui::PumpUntil([] { return false; }, 500ms);
  EXPECT_TRUE(other.Posts().empty());
  EXPECT_EQ(DocumentUrl(harness.browser), dom::ToWide(site.Url("/form.html")));

  // Allowed there, it goes.
  harness.browser.SubmitOnlyTo("http://" + other.Host());
  submit();
  ASSERT_TRUE(ui::PumpUntil([&] { return other.Posts().size() == 1; }, 5000ms));
  EXPECT_EQ(other.Posts()[0].body, "cod=12345674");
}

}  // namespace
