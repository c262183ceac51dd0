// The page's scrollbars where the engine lays them over the page and where they take room: the
// root's are hidden only in the first case, so the layout, and every picture, stays the engine's.
// Runs also with GTK_OVERLAY_SCROLLING=0 and with the toolkit's setting off (ctest entries of
// their own).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "dom/Interfaces.h"
#include "dom/Strings.h"
#include "webkit/Scrollbars.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;

namespace {

// Overflows the viewport both ways; the inner box always has scrollbars and nothing hides them.
// Its title: the room the root's scrollbar takes, the room the inner box's take, and the root's
// computed scrollbar-width.
const char* const kPage =
    "<!DOCTYPE html><html><body style='margin:0'>"
    "<div id='inner' style='width:100px;height:40px;overflow:scroll'>"
    "<div style='width:300px;height:300px'></div></div>"
    "<div style='width:700px;height:900px'></div><script>"
    "const root = document.documentElement, inner = document.getElementById('inner');"
    "document.title = [innerWidth - root.clientWidth, inner.offsetWidth - inner.clientWidth,"
    "                  getComputedStyle(root).scrollbarWidth].join(' ');"
    "</script></body></html>";

TEST(Scrollbars, TheRootsAreHiddenOnlyWhereTheyTakeNoRoom) {
  FixtureServer server;
  server.Add("/page.html", kPage);
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  const auto document = dom::As<dom::Document>(harness.browser.Document());
  ASSERT_TRUE(document);
  std::istringstream title(dom::ToAnsi(document->Content(u"captcha").title));
  int rootRoom = -1, innerRoom = -1;
  std::string rootWidth;
  ASSERT_TRUE(title >> rootRoom >> innerRoom >> rootWidth) << title.str();

  const bool overlaid = innerRoom == 0;
  EXPECT_EQ(webkit::EngineOverlaysScrollbars(), overlaid)
      << "the engine's scrollbars: " << title.str();
  EXPECT_EQ(rootRoom, innerRoom) << "the root's scrollbar changed the layout";
  EXPECT_EQ(rootWidth, overlaid ? "none" : "auto");
  if (const char* setting = std::getenv("GTK_OVERLAY_SCROLLING"); setting && *setting == '0') {
    EXPECT_GT(innerRoom, 0) << "the engine overlays its scrollbars all the same";
  }
}

}  // namespace
