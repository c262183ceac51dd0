// Page pixels stay page pixels whatever the text size: the fixture page's snapshot at each
// desktop text setting equals the one at 96 dpi, and the captcha cut equals the served picture.
// A setting is read when a program starts, so those measurements run in a child program on a
// display of the test's own, where the setting cannot reach the other tests; a change while
// running is made in this process's own toolkit settings.
#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "PrivateDisplay.h"
#include "WebUtils.h"

using testing_support::ChildProcess;
using testing_support::PrivateWaylandCompositor;
using testing_support::PrivateXServer;
using testing_support::TempDir;

namespace {

using Report = std::map<std::string, std::string>;

// Runs the probe and gathers its "name value" lines; empty when it did not finish.
Report RunProbe(const std::string& snapshot, const std::map<std::string, std::string>& env) {
  ChildProcess probe(TEXT_SCALE_PROBE_PATH, {snapshot}, env);
  Report report;
  for (std::string line; (line = probe.ReadLine(60000)) != "done";) {
    if (line.empty()) return {};
    const auto space = line.find(' ');
    report[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  probe.Wait(10000);
  return report;
}

// Pixels that differ between two PNG files; -1 when they differ in size or do not load.
long Mismatch(const std::string& a, const std::string& b) {
  cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
  long count = -1;
  if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
      cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second)) {
    count = 0;
    const int width = cairo_image_surface_get_width(first);
    for (int y = 0; y < cairo_image_surface_get_height(first); ++y) {
      const auto* rowA = reinterpret_cast<const std::uint32_t*>(
          cairo_image_surface_get_data(first) + y * cairo_image_surface_get_stride(first));
      const auto* rowB = reinterpret_cast<const std::uint32_t*>(
          cairo_image_surface_get_data(second) + y * cairo_image_surface_get_stride(second));
      for (int x = 0; x < width; ++x) count += (rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
  return count;
}

enum class Server { X11, Wayland };

struct TextSetting {
  const char* name;
  Server server;
  const char* xftDpi;       // the X resource, or null
  const char* dpiScale;     // GDK_DPI_SCALE, or null
  const char* textScaling;  // GNOME's text-scaling-factor in the settings backend, or null
  const char* resolution;   // the font resolution the toolkit then reports
};

void PrintTo(const TextSetting& setting, std::ostream* out) { *out << setting.name; }

class TextSize : public testing::TestWithParam<TextSetting> {};

TEST_P(TextSize, SnapshotEqualsTheOneAt96DpiAndTheCaptchaCutTheServedPicture) {
  const TextSetting& setting = GetParam();
  TempDir work;
  std::map<std::string, std::string> env;
  std::unique_ptr<PrivateXServer> x;
  std::unique_ptr<PrivateWaylandCompositor> wayland;
  if (setting.server == Server::X11) {
    x = std::make_unique<PrivateXServer>(1280, 1024);
    env["DISPLAY"] = x->Name();
    x->SetResources("Xft.dpi: 96\n");
  } else {
    wayland = std::make_unique<PrivateWaylandCompositor>(1280, 1024);
    env["GDK_BACKEND"] = "wayland";
    env["WAYLAND_DISPLAY"] = wayland->Name();
    env["XDG_RUNTIME_DIR"] = wayland->RuntimeDir();
    // GNOME keeps its desktop settings in GSettings; a keyfile backend stands in for dconf.
    env["GSETTINGS_BACKEND"] = "keyfile";
    env["XDG_CONFIG_HOME"] = work.Path() + "/config";
    work.Write("config/glib-2.0/settings/keyfile",
               "[org/gnome/desktop/interface]\ntext-scaling-factor=1.0\n");
  }
  const std::string baselineShot = work.Path() + "/at96.png";
  const Report baseline = RunProbe(baselineShot, env);
  ASSERT_FALSE(baseline.empty()) << "the probe did not finish at 96 dpi";
  ASSERT_EQ(baseline.at("resolution"), "96.00");

  if (setting.xftDpi) x->SetResources(std::string("Xft.dpi: ") + setting.xftDpi + "\n");
  if (setting.dpiScale) env["GDK_DPI_SCALE"] = setting.dpiScale;
  if (setting.textScaling)
    work.Write("config/glib-2.0/settings/keyfile",
               std::string("[org/gnome/desktop/interface]\ntext-scaling-factor=") +
                   setting.textScaling + "\n");
  const std::string shot = work.Path() + "/setting.png";
  const Report report = RunProbe(shot, env);
  ASSERT_FALSE(report.empty()) << "the probe did not finish";
  const long mismatch = Mismatch(shot, baselineShot);
  std::printf("%s: resolution %s, viewport %s, renders %s (at 96 dpi %s), mismatch %ld\n",
              setting.name, report.at("resolution").c_str(), report.at("viewport").c_str(),
              report.at("renders").c_str(), baseline.at("renders").c_str(), mismatch);
  RecordProperty("viewport", report.at("viewport"));
  RecordProperty("renders", report.at("renders"));
  RecordProperty("mismatch", std::to_string(mismatch));

  // The setting did reach the toolkit, and the engine saw it.
  EXPECT_EQ(report.at("resolution"), setting.resolution);
  EXPECT_EQ(report.at("viewport"), "329 57");
  EXPECT_EQ(report.at("page"), baseline.at("page"));
  EXPECT_EQ(report.at("renders"), baseline.at("renders"));
  EXPECT_EQ(mismatch, 0);
  EXPECT_EQ(baseline.at("captcha_mismatch"), "0");
  EXPECT_EQ(report.at("captcha_mismatch"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, TextSize,
    testing::Values(TextSetting{"XftDpi120", Server::X11, "120", nullptr, nullptr, "120.00"},
                    TextSetting{"XftDpi144", Server::X11, "144", nullptr, nullptr, "144.00"},
                    // Below the step at which the engine follows the resolution.
                    TextSetting{"XftDpi97", Server::X11, "97", nullptr, nullptr, "97.00"},
                    TextSetting{"GdkDpiScale", Server::X11, nullptr, "1.5", nullptr, "144.00"},
                    TextSetting{"GnomeTextScaling", Server::Wayland, nullptr, nullptr, "1.25",
                                "120.00"}),
    [](const testing::TestParamInfo<TextSetting>& info) { return std::string(info.param.name); });

// A text size changed while the program runs is cancelled as well.
TEST(TextSizeChange, KeepsTheLayoutOfTheRunningBrowser) {
  testing_support::FixtureServer server;
  server.Add("/page.html",
             "<!DOCTYPE html><html><body style=\"margin:0;width:600px;height:400px;"
             "font:14px sans-serif\"><p>Cod de identificare fiscala 14399840</p>"
             "<div style=\"width:300px;height:200px;background:#3060c0\"></div></body></html>");
  testing_support::BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  const gfx::Bitmap before = CapturePageScaled(harness.browser, 1.0);
  GtkSettings* settings = gtk_settings_get_default();
  int dpi = 0;
  g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
  g_object_set(settings, "gtk-xft-dpi", 144 * 1024, nullptr);
  // What must not happen (the engine taking up the new text size) has no event to wait on.
  testing_support::PumpFor(300);
  std::shared_ptr<dom::Element2> element;
  ASSERT_EQ(GetScrollElement(harness.browser, element), dom::S_OK);
  EXPECT_EQ(element->clientWidth(), 329);
  EXPECT_EQ(element->clientHeight(), 57);
  const gfx::Bitmap after = CapturePageScaled(harness.browser, 1.0);
  g_object_set(settings, "gtk-xft-dpi", dpi, nullptr);
  ASSERT_EQ(after.Width(), before.Width());
  ASSERT_EQ(after.Height(), before.Height());
  long mismatch = 0;
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x) mismatch += before.Pixel(x, y) != after.Pixel(x, y);
  EXPECT_EQ(mismatch, 0);
}

}  // namespace
