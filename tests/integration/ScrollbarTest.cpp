// The page's scrollbars where the engine lays them over the page and where they take room: the
// root's are hidden only in the first case, so the layout, and every picture, stays the engine's.
// Runs also with GTK_OVERLAY_SCROLLING=0 and with the toolkit's setting off (ctest entries of
// their own).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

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

struct Rooms {
  int root = -1, inner = -1;
  std::string rootWidth;
};

// Loads the page anew and reads its title.
Rooms Load(BrowserHarness& harness, const std::string& url) {
  Rooms rooms;
  if (!harness.Load(url)) return rooms;
  const auto document = dom::As<dom::Document>(harness.browser.Document());
  if (!document) return rooms;
  std::istringstream title(dom::ToAnsi(document->Content(u"captcha").title));
  title >> rooms.root >> rooms.inner >> rooms.rootWidth;
  return rooms;
}

void ExpectTheEnginesLayout(const Rooms& rooms, const char* when) {
  SCOPED_TRACE(when);
  ASSERT_GE(rooms.inner, 0) << "the page's title was not read";
  const bool overlaid = rooms.inner == 0;
  EXPECT_EQ(webkit::EngineOverlaysScrollbars(), overlaid) << "the engine's scrollbars";
  EXPECT_EQ(rooms.root, rooms.inner) << "the root's scrollbar changed the layout";
  EXPECT_EQ(rooms.rootWidth, overlaid ? "none" : "auto");
}

TEST(Scrollbars, TheRootsAreHiddenOnlyWhereTheyTakeNoRoom) {
  FixtureServer server;
  server.Add("/page.html", kPage);
  BrowserHarness harness;
  const Rooms rooms = Load(harness, server.Url("/page.html"));
  ExpectTheEnginesLayout(rooms, "as the machine has it");
  if (const char* setting = std::getenv("GTK_OVERLAY_SCROLLING"); setting && *setting == '0') {
    EXPECT_GT(rooms.inner, 0) << "the engine overlays its scrollbars all the same";
  }
}

// The desktop's setting turned the other way while the program runs, and back.
TEST(Scrollbars, FollowTheToolkitsSettingAsItChanges) {
  GtkSettings* settings = gtk_settings_get_default();
  ASSERT_TRUE(g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "gtk-overlay-scrolling"));
  gboolean was = TRUE;
  g_object_get(settings, "gtk-overlay-scrolling", &was, nullptr);
  FixtureServer server;
  server.Add("/page.html", kPage);
  BrowserHarness harness;
  const std::string url = server.Url("/page.html");
  ExpectTheEnginesLayout(Load(harness, url), "before");
  g_object_set(settings, "gtk-overlay-scrolling", !was, nullptr);
  ExpectTheEnginesLayout(Load(harness, url), "with the setting turned");
  g_object_set(settings, "gtk-overlay-scrolling", was, nullptr);
  ExpectTheEnginesLayout(Load(harness, url), "with the setting back");
}

}  // namespace
