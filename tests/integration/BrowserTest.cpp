// The browser control on the real engine: ready state, current document and its address.
#include <gtest/gtest.h>

#include <vector>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "dom/Interfaces.h"
#include "dom/Strings.h"
#include "ui/MessagePump.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;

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

}  // namespace

namespace {

// A refused connection still ends the wait: the engine shows its own error page, which is no
// lookup page (another address, no forms).
TEST(BrowserControl, ARefusedConnectionEndsInAPageWithoutForms) {
  BrowserHarness harness;
  const std::u16string url = u"http://127.0.0.1:1/agenticod.html?pagina=domenii";
  harness.browser.Navigate(url);
  ASSERT_TRUE(harness.WaitComplete(10000));
  auto doc = dom::As<dom::Document>(harness.browser.Document());
  ASSERT_TRUE(doc);
  EXPECT_EQ(dom::As<dom::ElementCollection>(doc->forms())->length(), 0);
  EXPECT_NE(doc->URL(), url);
}

}  // namespace
