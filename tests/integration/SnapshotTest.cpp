// The whole-page snapshot on the real engine, in the program's 329 x 57 viewport: the tiled
// capture against the engine's own picture of the document, in CSS pixels at any screen scale,
// and the captcha cut out of the stand-in lookup page against the picture the site serves.
#include <gtest/gtest.h>
#include <gtkmm/widget.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "BrowserHarness.h"
#include "CaptchaCapture.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "Main.h"
#include "Pictures.h"
#include "WebUtils.h"
#include "dom/Strings.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;

namespace {

// Flat-colour blocks of 35 x 30 CSS pixels over 700 x 900, so that block edges fall across
// the tile edges in both directions; no text, nothing antialiased.
constexpr int kBlockWidth = 35, kBlockHeight = 30, kColumns = 20, kRows = 30;

gfx::Color BlockColour(int column, int row) {
  const int r = (column * 53 + row * 17) % 200 + 20;
  const int g = (column * 29 + row * 71) % 200 + 20;
  const int b = (column * 11 + row * 97) % 200 + 20;
  return r | g << 8 | b << 16;
}

std::string BlocksPage() {
  std::string html =
      "<!DOCTYPE html><html><head><style>html,body{margin:0;padding:0}"
      "div{position:absolute}</style></head><body>";
  char block[160];
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const gfx::Color c = BlockColour(column, row);
      std::snprintf(block, sizeof block,
                    "<div style=\"left:%dpx;top:%dpx;width:%dpx;height:%dpx;"
                    "background:rgb(%u,%u,%u)\"></div>",
                    column * kBlockWidth, row * kBlockHeight, kBlockWidth, kBlockHeight, c & 0xFF,
                    c >> 8 & 0xFF, c >> 16 & 0xFF);
      html += block;
    }
  return html + "</body></html>";
}

// Text and a bordered table over 700 x 900: antialiased glyphs and hairlines across the tile
// edges.
std::string TextPage() { return testing_support::LongTextPage(700, 900, 4, 28); }

// The blocks without a doctype: the body is the scrolling element.
std::string QuirksPage() { return BlocksPage().substr(std::string("<!DOCTYPE html>").size()); }

// Smooth scrolling asked for by the page, which a scroll without behavior 'instant' would obey.
std::string SmoothPage() {
  std::string page = BlocksPage();
  page.insert(page.find("</style>"), "html{scroll-behavior:smooth}");
  return page;
}

// Smaller than the viewport: one render.
std::string FittingPage() {
  return "<!DOCTYPE html><html><body style=\"margin:0\"><div style=\"width:200px;height:30px;"
         "background:rgb(40,120,200)\"></div><p style=\"margin:0;font:12px sans-serif\">"
         "Cod fiscal</p></body></html>";
}

struct PageCase {
  const char* name;
  std::string (*html)();
  bool blocks;  // laid out as BlocksPage, so each pixel's colour is known
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

long Mismatches(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  long count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) count += a.Pixel(x, y) != b.Pixel(x, y);
  return count;
}

class WholePageSnapshot : public testing::TestWithParam<PageCase> {};

// Runs also with GDK_SCALE=2 (a ctest entry of its own), where coordinates stay CSS pixels.
TEST_P(WholePageSnapshot, TiledCaptureEqualsTheEnginesPictureOfTheDocument) {
  const PageCase& c = GetParam();
  FixtureServer server;
  server.Add("/page.html", c.html());
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  if (const char* scale = std::getenv("GDK_SCALE")) {
    ASSERT_EQ(harness.browser.Widget().get_scale_factor(), std::atoi(scale));
  }

  const gfx::Bitmap shot = CapturePageScaled(harness.browser, 1.0);
  const gfx::Bitmap document = harness.browser.SnapshotDocument();
  EXPECT_EQ(Mismatches(shot, document), 0)
      << "tiled " << shot.Width() << "x" << shot.Height() << ", document " << document.Width()
      << "x" << document.Height();
  if (c.blocks) {
    ASSERT_EQ(shot.Width(), kColumns * kBlockWidth);
    ASSERT_EQ(shot.Height(), kRows * kBlockHeight);
    long offLayout = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x)
        offLayout += shot.Pixel(x, y) != BlockColour(x / kBlockWidth, y / kBlockHeight);
    EXPECT_EQ(offLayout, 0) << "pixels not at their page point";
  }

  auto element = std::shared_ptr<dom::Element2>();
  ASSERT_EQ(GetScrollElement(harness.browser, element), dom::S_OK);
  EXPECT_EQ(element->scrollLeft(), 0);
  EXPECT_EQ(element->scrollTop(), 0);
}

// Each step captures only what its cut needs; its cut is the whole capture's, pixel for pixel:
// the captcha at a box, the band where there is none, and the result region.
TEST_P(WholePageSnapshot, EachStepsCutEqualsTheWholeCapturesCut) {
  const PageCase& c = GetParam();
  FixtureServer server;
  server.Add("/page.html", c.html());
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  DetectPlatform(LookupPage{});
  const gfx::Bitmap whole = CapturePageScaled(harness.browser, 1.0);
  const struct {
    const char* step;
    CropRect need;
  } cuts[] = {{"captcha at its box", CaptchaAt(LookupPage{}, 230, 493)},
              {"captcha near the page's corner", CaptchaAt(LookupPage{}, 560, 860)},
              {"the band", CaptchaBand(LookupPage{})},
              {"result", LookupPage{}.ResultRegion}};
  for (const auto& cut : cuts) {
    const gfx::Bitmap part = CapturePageScaled(harness.browser, 1.0, cut.need);
    gfx::Bitmap fromWhole, fromPart;
    CropBitmap(whole, fromWhole, cut.need.X, cut.need.Y, cut.need.W, cut.need.H);
    CropBitmap(part, fromPart, cut.need.X, cut.need.Y, cut.need.W, cut.need.H);
    EXPECT_EQ(Mismatches(fromPart, fromWhole), 0) << cut.step;
    EXPECT_LE(part.Width(), cut.need.W) << cut.step;
    EXPECT_LE(part.Height(), cut.need.H) << cut.step;
  }
  auto element = std::shared_ptr<dom::Element2>();
  ASSERT_EQ(GetScrollElement(harness.browser, element), dom::S_OK);
  EXPECT_EQ(element->scrollLeft(), 0);
  EXPECT_EQ(element->scrollTop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, WholePageSnapshot,
                         testing::Values(PageCase{"Flat", BlocksPage, true},
                                         PageCase{"Text", TextPage, false},
                                         PageCase{"Quirks", QuirksPage, true},
                                         PageCase{"SmoothScrolling", SmoothPage, true},
                                         PageCase{"FitsTheViewport", FittingPage, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The captcha as the program cuts it out of the stand-in lookup page is the served picture: the
// same pixels on an unscaled screen. On a scaled one the engine draws the picture smoothed onto
// device pixels, so a pixel may only take values within the range of its 3 x 3 neighbourhood.
TEST(StandinCaptchaCut, EqualsThePictureTheSiteServes) {
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "K7P4Q2"});
  const std::string host = testing_support::StartStandin(standin);
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load("http://" + host + "/agenticod.html?pagina=domenii"));
  DetectPlatform(LookupPage{});
  ASSERT_EQ(CaptchaCropLeft, 230);
  ASSERT_EQ(CaptchaTrimLeft, 0);

  const gfx::Bitmap snapshot = CapturePageScaled(harness.browser, 1.0);
  gfx::Bitmap target(204, 54);
  target.Fill(0x123456);
  ExtractCaptcha(LookupPage{}, snapshot, target);

  const gfx::Bitmap served = testing_support::ServedCaptcha("http://" + host + "/kaptcha.jpg");
  ASSERT_EQ(served.Width(), 204);
  ASSERT_EQ(served.Height(), 54);
  ASSERT_EQ(target.Width(), 204);
  ASSERT_EQ(target.Height(), 54);
  const auto servedAt = [&](int x, int y, int channel) {
    x = std::clamp(x, 0, 203);
    y = std::clamp(y, 0, 53);
    return int(served.Pixel(x, y) >> (8 * channel) & 0xFF);
  };
  int maxDifference = 0;
  long outsideNeighbourhood = 0;
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 204; ++x)
      for (int channel = 0; channel < 3; ++channel) {
        const int cut = int(target.Pixel(x, y) >> (8 * channel) & 0xFF);
        maxDifference = std::max(maxDifference, std::abs(cut - servedAt(x, y, channel)));
        int low = 255, high = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            low = std::min(low, servedAt(x + dx, y + dy, channel));
            high = std::max(high, servedAt(x + dx, y + dy, channel));
          }
        outsideNeighbourhood += cut < low || cut > high;
      }
  const int scale = harness.browser.Widget().get_scale_factor();
  RecordProperty("max_channel_difference", maxDifference);
  std::printf("screen scale %d: max channel difference %d\n", scale, maxDifference);
  EXPECT_EQ(outsideNeighbourhood, 0);
  if (scale == 1) {
    EXPECT_EQ(maxDifference, 0);
  }
}

// The captcha step as the program runs it, capturing only the picture's box, cuts the same
// pixels as a cut out of the whole page.
TEST(StandinCaptchaCut, TheStepsCaptureCutsWhatTheWholePageGives) {
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0"});
  const std::string host = testing_support::StartStandin(standin);
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load("http://" + host + "/agenticod.html?pagina=domenii"));
  DetectPlatform(LookupPage{});
  auto doc = dom::As<dom::Document>(harness.browser.Document());
  ASSERT_TRUE(doc);
  gfx::Bitmap stepCut(204, 54), wholeCut(204, 54);
  stepCut.Fill(0x123456);
  wholeCut.Fill(0x123456);
  CaptureCaptcha(LookupPage{}, harness.browser, *doc, stepCut);
  ExtractCaptcha(LookupPage{}, CapturePageScaled(harness.browser, 1.0), wholeCut);
  ASSERT_EQ(stepCut.Width(), 204);
  ASSERT_EQ(stepCut.Height(), 54);
  EXPECT_EQ(Mismatches(stepCut, wholeCut), 0);
}

// On the stand-in's lookup page, laid out as the fixed band expects, the cut at the box the page
// reports and the band's scan give the same picture, pixel for pixel.
TEST(StandinCaptchaCut, TheLocatedBoxAndTheBandGiveTheSamePixels) {
  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0"});
  const std::string host = testing_support::StartStandin(standin);
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load("http://" + host + "/agenticod.html?pagina=domenii"));
  DetectPlatform(LookupPage{});
  auto doc = dom::As<dom::Document>(harness.browser.Document());
  ASSERT_TRUE(doc);
  const std::optional<dom::Box> box =
      doc->ImageBoxByFileName(dom::ToWide(LookupPage{}.captchaFileName));
  ASSERT_TRUE(box);
  EXPECT_EQ(*box, (dom::Box{230, 493, 204, 54}));

  const gfx::Bitmap snapshot = CapturePageScaled(harness.browser, 1.0);
  gfx::Bitmap band, located;
  ExtractCaptcha(LookupPage{}, snapshot, band);
  CropCaptchaAt(LookupPage{}, snapshot, located, box->left, box->top);
  ASSERT_EQ(band.Width(), 204);
  ASSERT_EQ(band.Height(), 54);
  EXPECT_EQ(located.Width(), band.Width());
  EXPECT_EQ(located.Height(), band.Height());
  EXPECT_EQ(located.Format(), band.Format());
  EXPECT_EQ(Mismatches(located, band), 0);
}

}  // namespace
