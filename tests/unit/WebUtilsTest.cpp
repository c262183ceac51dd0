// The whole-page snapshot over a fake page: which element scrolls, the order and extent of the
// tiles, what a failed render or a failing call leaves, the scaled size, and the same calls
// and tiles when the page answers writes and renders later.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakePage.h"
#include "WebUtils.h"

namespace {

using Position = std::pair<int, int>;

// Builds a page whose picture has the given size, seen through a viewport of 329 by 57 unless told
// otherwise. Tests change the page further before they make a browser from it, and keep the shared
// pointer to read its log and renders afterwards.
std::shared_ptr<fake::Page> NewPage(int width, int height, int clientWidth = 329,
                                    int clientHeight = 57) {
  auto page = std::make_shared<fake::Page>();
  page->picture = fake::PatternPicture(width, height);
  page->root.clientWidth = clientWidth;
  page->root.clientHeight = clientHeight;
  return page;
}

// Pixels of `shot` that differ from `expected(x, y)`; a size mismatch counts every pixel.
template <class Expected>
long Mismatches(const gfx::Bitmap& shot, int width, int height, Expected expected) {
  // The extra one keeps a size mismatch from counting as zero when the expected size is empty, as
  // in the NeedOutsideThePage case. Widening to long comes before the multiplication.
  if (shot.Width() != width || shot.Height() != height) return long(width) * height + 1;
  long count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += shot.Pixel(x, y) != expected(x, y);
  // Zero means pixel for pixel equal, which is what the callers compare with.
  return count;
}

// The page picture, white outside it (where the scroll area exceeds the content).
long PictureMismatches(const gfx::Bitmap& shot, const fake::Page& page, int width, int height) {
  return Mismatches(shot, width, height, [&](int x, int y) { return page.picture.Pixel(x, y); });
}

// Lists every row of the first column, then of the next: the order in which the capture visits its
// tiles, down the list of rows before it moves left.
std::vector<Position> Grid(const std::vector<int>& columns, const std::vector<int>& rows) {
  std::vector<Position> grid;
  for (int x : columns)
    for (int y : rows) grid.emplace_back(x, y);
  return grid;
}

// Pins the exact sequence of calls, so an added, dropped or reordered one fails here even if the
// pixels stay right.
TEST(CapturePage, PageWithinTheViewportTakesOneRenderAndTheseCallsOnly) {
  auto page = NewPage(329, 57);
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);

  // The steps that find the scrolling element. They appear twice in the expected log: once while
  // the page is measured and once for the capture itself.
  const std::vector<std::string> scrollElement = {"Document", "body", "body.parentElement",
                                                  "root.clientWidth", "root.clientHeight"};
  std::vector<std::string> expected = scrollElement;
  expected.insert(expected.end(), {"root.scrollHeight", "root.scrollWidth"});
  expected.insert(expected.end(), scrollElement.begin(), scrollElement.end());
  // The capture asks to scroll to the full width and height, 329 and 57, and reads back where the
  // page really went. A page that fits stays at (0, 0), so one render is enough.
  expected.insert(
      expected.end(),
      {"root.scrollWidth", "root.scrollHeight", "root.SetDocumentPrinter", "root.clientWidth",
       "root.clientHeight", "root.scrollWidth", "root.setScrollLeft 329", "root.scrollLeft",
       "root.scrollHeight", "root.setScrollTop 57", "root.scrollTop", "root.DrawToDC"});
  EXPECT_EQ(page->log, expected);
  EXPECT_EQ(page->renders, (std::vector<Position>{{0, 0}}));
  EXPECT_EQ(PictureMismatches(shot, *page, 329, 57), 0);
}

// Where the document reads the candidates in one request, the scroll element and its sizes come
// from it: no read of the root's, as the tiling begins, before its first scroll write.
TEST(CapturePage, CandidatesReadTogetherStandForTheReadsOneByOne) {
  auto page = NewPage(329, 57);
  page->candidatesTogether = true;
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);

  // One reading gives the page's size and the capture's sizes.
  EXPECT_EQ(page->log,
            (std::vector<std::string>{"Document", "ScrollCandidates", "root.SetDocumentPrinter",
                                      "root.scrollWidth", "root.setScrollLeft 329",
                                      "root.scrollLeft", "root.scrollHeight",
                                      "root.setScrollTop 57", "root.scrollTop", "root.DrawToDC"}));
  EXPECT_EQ(PictureMismatches(shot, *page, 329, 57), 0);
}

TEST(CapturePage, PageThreeViewportsHighTakesFourRowsFromTheBottomUp) {
  auto page = NewPage(329, 3 * 57);
  // Gives each render a colour of its own, so the pixels show which render a tile came from and
  // not only that the content is right.
  page->colourPerRender = true;
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePage(*browser, {329, 171});

  std::vector<std::string> requested;
  for (const auto& line : page->log)
    if (line.rfind("root.setScrollTop", 0) == 0) requested.push_back(line);
  // These are the positions asked for, before the page limits them. 171 becomes 114, since 171 -
  // 57 is the furthest it can scroll. Each next request is 53 less than the position reached, so
  // neighbouring renders overlap by 4 rows: 114, 61, 8, then -45, which becomes 0.
  EXPECT_EQ(requested, (std::vector<std::string>{"root.setScrollTop 171", "root.setScrollTop 61",
                                                 "root.setScrollTop 8", "root.setScrollTop -45"}));
  EXPECT_EQ(page->renders, (std::vector<Position>{{0, 114}, {0, 61}, {0, 8}, {0, 0}}));
  // Tiles 57, 53, 53 and 8 rows high, each from its own render.
  const int firstRowOfRender[] = {114, 61, 8, 0};
  EXPECT_EQ(Mismatches(shot, 329, 171,
                       [&](int, int y) {
                         // Finds the render that row y belongs to. Row 100 is above 114 but not
                         // above 61, so it comes from render 1. The last entry is 0, which ends
                         // the search for every row.
                         int render = 0;
                         while (y < firstRowOfRender[render]) ++render;
                         return fake::RenderColour(render);
                       }),
            0);
  // The page is left at its top left corner, not at the last position that was asked for.
  EXPECT_EQ(page->root.scrollLeft, 0);
  EXPECT_EQ(page->root.scrollTop, 0);
}

TEST(CapturePage, PageWiderAndTallerIsStitchedPixelForPixel) {
  auto page = NewPage(700, 300);
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);

  // Three columns by six rows. The first column is at 700 - 329 = 371, the next 325 further left
  // at 46, and the last at 0. Rows start at 300 - 57 = 243 and go up by 53 until they reach 0.
  EXPECT_EQ(page->renders, Grid({371, 46, 0}, {243, 190, 137, 84, 31, 0}));
  EXPECT_EQ(PictureMismatches(shot, *page, 700, 300), 0);
  EXPECT_EQ(page->root.scrollLeft, 0);
  EXPECT_EQ(page->root.scrollTop, 0);
}

TEST(CapturePage, RenderThatIsNotOkLeavesItsTileWhite) {
  auto page = NewPage(700, 300);
  // Any result other than S_OK leaves the tile undrawn, but it is not treated as an error: the
  // count at the end shows that all 18 renders were still made.
  page->renderResults[{46, 137}] = dom::S_FALSE;
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);

  // That tile spans from its column's right edge (371) and its row's bottom edge (190).
  const auto inTile = [](int x, int y) { return x >= 46 && x < 371 && y >= 137 && y < 190; };
  EXPECT_EQ(Mismatches(shot, 700, 300,
                       [&](int x, int y) {
                         return inTile(x, y) ? gfx::kWhite : page->picture.Pixel(x, y);
                       }),
            0);
  EXPECT_EQ(page->renders.size(), 18u);
}

// Ways in which the root is unfit to be the scrolling element. rootReads lists the calls that may
// be made on it before it is given up.
struct FallbackCase {
  const char* name;
  int rootClientWidth, rootClientHeight;
  bool rootOffersElement2;
  std::vector<std::string> rootReads;
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class ScrollElementFallback : public testing::TestWithParam<FallbackCase> {};

// Read one by one, and with the candidates read in one request, where no root's read is made.
TEST_P(ScrollElementFallback, TakesTheBody) {
  const FallbackCase& c = GetParam();
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "read together" : "read one by one");
    auto page = NewPage(500, 100, c.rootClientWidth, c.rootClientHeight);
    page->root.offersElement2 = c.rootOffersElement2;
    page->candidatesTogether = together;
    auto browser = fake::NewBrowser(page);

    std::shared_ptr<dom::Element2> element;
    EXPECT_EQ(GetScrollElement(*browser, element), dom::S_OK);
    EXPECT_EQ(element, std::static_pointer_cast<dom::Element2>(browser->body));
    std::vector<std::string> rootReads;
    for (const auto& line : page->log)
      if (line.rfind("root.", 0) == 0) rootReads.push_back(line);
    EXPECT_EQ(rootReads, together ? std::vector<std::string>{} : c.rootReads);

    page->log.clear();
    const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);
    EXPECT_EQ(PictureMismatches(shot, *page, 500, 100), 0);
    EXPECT_EQ(page->Count("body.DrawToDC"), static_cast<int>(page->renders.size()));
    EXPECT_EQ(page->Count("root.DrawToDC"), 0);
  }
}

// The checks stop at the first failure: with a width of zero the height is never read, and a root
// without Element2 is not asked for its size at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollElementFallback,
    testing::Values(FallbackCase{"RootWidthZero", 0, 57, true, {"root.clientWidth"}},
                    FallbackCase{
                        "RootHeightZero", 329, 0, true, {"root.clientWidth", "root.clientHeight"}},
                    FallbackCase{"RootWithoutElement2", 329, 57, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// scrollElementFound separates the last case, where an element is found but cannot be drawn, from
// those where none is found. In both the capture has nothing to draw.
struct WhiteCase {
  const char* name;
  void (*setUp)(fake::Page&);
  bool scrollElementFound;
};
void PrintTo(const WhiteCase& c, std::ostream* os) { *os << c.name; }

class CaptureWithoutScrollElement : public testing::TestWithParam<WhiteCase> {};

TEST_P(CaptureWithoutScrollElement, GivesWhiteOfTheRequestedSize) {
  const WhiteCase& c = GetParam();
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "read together" : "read one by one");
    auto page = NewPage(500, 100);
    c.setUp(*page);
    page->candidatesTogether = together;
    auto browser = fake::NewBrowser(page);

    std::shared_ptr<dom::Element2> element = browser->root;
    const dom::HRESULT hr = GetScrollElement(*browser, element);
    EXPECT_EQ(dom::Succeeded(hr), c.scrollElementFound);
    if (!c.scrollElementFound) {
      EXPECT_EQ(hr, dom::E_NOINTERFACE);
      EXPECT_EQ(element, nullptr);
      const TPoint size = GetPageSize(*browser);
      EXPECT_EQ(size.X, 0);
      EXPECT_EQ(size.Y, 0);
      const gfx::Bitmap scaled = CapturePageScaled(*browser, 1.0);
      EXPECT_EQ(scaled.Width(), 0);
      EXPECT_EQ(scaled.Height(), 0);
    }
    const gfx::Bitmap shot = CapturePage(*browser, {40, 30});
    EXPECT_EQ(Mismatches(shot, 40, 30, [](int, int) { return gfx::kWhite; }), 0);
    EXPECT_TRUE(page->renders.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureWithoutScrollElement,
    testing::Values(WhiteCase{"NoDocument", [](fake::Page& p) { p.hasDocument = false; }, false},
                    WhiteCase{"NotAnHtmlDocument", [](fake::Page& p) { p.htmlDocument = false; },
                              false},
                    WhiteCase{"NoBody", [](fake::Page& p) { p.hasBody = false; }, false},
                    WhiteCase{"BodyWithoutParent", [](fake::Page& p) { p.hasRoot = false; }, false},
                    WhiteCase{"NeitherScrolls",
                              [](fake::Page& p) {
                                // A width of zero rules out the root, and the body that would take
                                // its place does not offer Element2.
                                p.root.clientWidth = 0;
                                p.body.offersElement2 = false;
                              },
                              false},
                    WhiteCase{"ScrollElementWithoutRender",
                              [](fake::Page& p) { p.root.offersRender = false; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The page size, the factor, and the size that the scaled snapshot must have.
struct ScaleCase {
  int width, height;
  double factor;
  int expectedWidth, expectedHeight;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " at " << c.factor;
}

class CapturePageScaledSize : public testing::TestWithParam<ScaleCase> {};

// Halves of odd sizes fall on the even neighbour. 65 x 0.1 is just above 6.5 in extended
// precision (and exactly 6.5 in double precision, which would give 6).
TEST_P(CapturePageScaledSize, RoundsHalvesToEven) {
  const ScaleCase& c = GetParam();
  auto page = NewPage(c.width, c.height, 60, 30);
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, c.factor);
  EXPECT_EQ(shot.Width(), c.expectedWidth);
  EXPECT_EQ(shot.Height(), c.expectedHeight);
}

// At 0.5 a width of 101 gives 50.5 and becomes 50, while 103 gives 51.5 and becomes 52. At 2.5 the
// size 63 by 65 gives 157.5 and 162.5, so 158 and 162. A negative factor gives an empty picture
// instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapturePageScaledSize,
    testing::Values(ScaleCase{101, 57, 0.5, 50, 28}, ScaleCase{103, 41, 0.5, 52, 20},
                    ScaleCase{200, 90, 1.0, 200, 90}, ScaleCase{63, 65, 0.1, 6, 7},
                    ScaleCase{63, 65, 2.5, 158, 162}, ScaleCase{60, 30, -1.0, 0, 0}));

// A call named as the log spells it, without the value that a scroll write adds, and a number that
// picks which of those calls fails.
struct FailureCase {
  const char* name;
  std::string failOn;
  int failAt;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CaptureFailure : public testing::TestWithParam<FailureCase> {};

// The error reaches the caller, and both work bitmaps are gone by then.
TEST_P(CaptureFailure, PassesTheErrorOnAndFreesTheWorkBitmaps) {
  const FailureCase& c = GetParam();
  auto page = NewPage(700, 300);
  page->failOn = c.failOn;
  page->failAt = c.failAt;
  gfx::SurfacePtr renderTarget;
  // Takes a reference of its own on the surface of the first render target, so that the surface
  // can still be examined after the capture has given up its bitmaps.
  page->onRender = [&](gfx::Bitmap& target) {
    if (!renderTarget) renderTarget.reset(cairo_surface_reference(target.Surface()));
  };
  auto browser = fake::NewBrowser(page);
  EXPECT_THROW(CapturePage(*browser, {700, 300}), dom::Error);
  if (renderTarget) {
    // Only the test's own reference is left. A higher count would mean that a work bitmap outlived
    // the exception.
    EXPECT_EQ(cairo_surface_get_reference_count(renderTarget.get()), 1u);
  }
  // Shows that each failure struck where it was meant to: reading the width comes before any
  // drawing, and the other three happen after at least one render.
  EXPECT_EQ(page->renders.empty(), c.failOn == "root.scrollWidth");
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureFailure,
                         testing::Values(FailureCase{"SizingTheWorkBitmaps", "root.scrollWidth", 1},
                                         FailureCase{"Render", "root.DrawToDC", 3},
                                         FailureCase{"ScrollWrite", "root.setScrollTop", 5},
                                         FailureCase{"ScrollRead", "root.scrollLeft", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The number of renders is checked together with the pixels, because a capture that repeats
// positions could still give a correct picture.
struct EndCase {
  const char* name;
  int width, height;
  int rootClientWidth, rootClientHeight;
  void (*setUp)(fake::Page&);
  size_t renders;
  // Rows of the result that must equal the picture; the rest is white.
  int firstDrawnRow, endDrawnRow;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class CaptureEnds : public testing::TestWithParam<EndCase> {};

// Tiny viewports still cover every pixel they can show, and no page keeps the capture going.
TEST_P(CaptureEnds, WithEveryReachablePixelDrawn) {
  const EndCase& c = GetParam();
  auto page = NewPage(c.width, c.height, c.rootClientWidth, c.rootClientHeight);
  // Most cases need no change to the page and give a null pointer.
  if (c.setUp) c.setUp(*page);
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);
  EXPECT_EQ(page->renders.size(), c.renders);
  EXPECT_EQ(Mismatches(shot, c.width, c.height,
                       [&](int x, int y) {
                         // The end row is not drawn itself, so equal bounds, as in
                         // EmptyBodyViewport, mean that the whole result is white.
                         const bool drawn = y >= c.firstDrawnRow && y < c.endDrawnRow;
                         return drawn ? page->picture.Pixel(x, y) : gfx::kWhite;
                       }),
            0);
}

// A viewport of 4 or less moves by its full size, since taking off the overlap of 4 would leave no
// movement: 20 columns at 4 each take 5 renders across. LowViewport goes 17, 14, 11, 8, 5, 2, 0,
// which makes 7. A page pinned at row 30 does not follow the request, so one render is kept, rows
// 30 to 86, and the capture ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureEnds,
    testing::Values(EndCase{"NarrowViewport", 20, 100, 4, 57, nullptr, 5 * 2, 0, 100},
                    EndCase{"LowViewport", 329, 20, 329, 3, nullptr, 7, 0, 20},
                    EndCase{"OnePixelViewport", 12, 9, 1, 1, nullptr, 12 * 9, 0, 9},
                    EndCase{"EmptyBodyViewport", 50, 40, 0, 57,
                            [](fake::Page& p) { p.body.clientWidth = p.body.clientHeight = 0; }, 4,
                            0, 0},
                    EndCase{"PinnedScrollPosition", 329, 200, 329, 57,
                            [](fake::Page& p) { p.root.pinnedTop = 30; }, 1, 30, 87},
                    // Positions 343 and 290 are taken as asked, so the rows down to 0 go out
                    // ahead with their renders; 78 comes back as 100, its tile is kept and the
                    // renders asked for 25 and 0 are dropped.
                    EndCase{"ScrollPositionHeldPartWay", 329, 400, 329, 57,
                            [](fake::Page& p) { p.root.lowestTop = 100; }, 8, 100, 400}),
    [](const auto& info) { return std::string(info.param.name); });

struct PipelineCase {
  const char* name;
  int width, height;
  void (*setUp)(fake::Page&);
};
void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.name; }

class PipelinedPage : public testing::TestWithParam<PipelineCase> {};

// A page that answers writes and renders later, as the engine does, gets the same writes, the
// same renders in the same order and the same tiles as one that answers each call at once.
TEST_P(PipelinedPage, GivesTheSameCallsAndTilesAsAnImmediateOne) {
  const PipelineCase& c = GetParam();
  // Runs the same capture on a page of its own in either mode. The log and the renders are copied
  // out because the page is gone when the lambda returns.
  const auto capture = [&](bool pipelined, std::vector<std::string>& log,
                           std::vector<Position>& renders) {
    auto page = NewPage(c.width, c.height);
    // With one colour for each render, two tiles swapped by late answers would show in the pixels.
    page->colourPerRender = true;
    page->pipelined = pipelined;
    if (c.setUp) c.setUp(*page);
    auto browser = fake::NewBrowser(page);
    gfx::Bitmap shot = CapturePageScaled(*browser, 1.0);
    log = page->log;
    renders = page->renders;
    EXPECT_EQ(page->root.scrollLeft, 0);
    return shot;
  };
  std::vector<std::string> immediateLog, pipelinedLog;
  std::vector<Position> immediateRenders, pipelinedRenders;
  const gfx::Bitmap immediate = capture(false, immediateLog, immediateRenders);
  const gfx::Bitmap pipelined = capture(true, pipelinedLog, pipelinedRenders);
  // Two empty lists would also be equal, so this makes sure that there was something to compare.
  EXPECT_FALSE(immediateRenders.empty());
  EXPECT_EQ(pipelinedRenders, immediateRenders);
  EXPECT_EQ(pipelinedLog, immediateLog);
  EXPECT_EQ(Mismatches(pipelined, immediate.Width(), immediate.Height(),
                       [&](int x, int y) { return immediate.Pixel(x, y); }),
            0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PipelinedPage,
                         testing::Values(PipelineCase{"WithinTheViewport", 329, 57, nullptr},
                                         PipelineCase{"ThreeViewportsHigh", 329, 171, nullptr},
                                         PipelineCase{"WiderAndTaller", 700, 300, nullptr},
                                         PipelineCase{"RenderNotOk", 700, 300,
                                                      [](fake::Page& p) {
                                                        // A late result that is not OK must be matched with
                                                        // its own tile and not with the one being asked for
                                                        // when it arrives.
                                                        p.renderResults[{46, 137}] = dom::S_FALSE;
                                                      }},
                                         PipelineCase{"PinnedScrollPosition", 329, 200,
                                                      [](fake::Page& p) { p.root.pinnedTop = 30; }},
                                         PipelineCase{
                                             "ScrollPositionHeldPartWay", 329, 400,
                                             [](fake::Page& p) { p.root.lowestTop = 100; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page larger than the bounds: the snapshot holds only the needed part, at its origin, from
// the renders whose tiles meet it; every render shows some of it, and the page ends at (0, 0).
struct BoundedCase {
  const char* name;
  int contentWidth, contentHeight;
  std::optional<CropRect> need;
  int left, top, width, height;   // what the snapshot holds
  std::vector<Position> renders;  // empty: as many as cover the part, each meeting it
};
void PrintTo(const BoundedCase& c, std::ostream* os) { *os << c.name; }

class BoundedCapture : public testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedCapture, HoldsOnlyTheNeededPartAndCutsItAtThePagesPoints) {
  const BoundedCase& c = GetParam();
  // The picture is only 1000 by 1100, while the content size given below may be far larger. Points
  // beyond the picture read as white, so a huge page needs no huge bitmap.
  auto page = NewPage(1000, 1100);
  page->contentWidth = c.contentWidth;
  page->contentHeight = c.contentHeight;
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 1.0, c.need);

  EXPECT_EQ(shot.OriginX(), c.left);
  EXPECT_EQ(shot.OriginY(), c.top);
  // The snapshot's pixel (0, 0) is the page's point (left, top), so the offset is added before the
  // two are compared.
  EXPECT_EQ(Mismatches(shot, c.width, c.height,
                       [&](int x, int y) { return page->picture.Pixel(c.left + x, c.top + y); }),
            0);
  if (!c.renders.empty()) {
    EXPECT_EQ(page->renders, c.renders);
  }
  for (const auto& [x, y] : page->renders) {
    // The render shows 329 by 57 points from (x, y). These four checks say that it overlaps the
    // needed part; one that merely touches an edge would fail.
    EXPECT_LT(x, c.left + c.width);
    EXPECT_GT(x + 329, c.left);
    EXPECT_LT(y, c.top + c.height);
    EXPECT_GT(y + 57, c.top);
  }
  EXPECT_EQ(page->root.scrollLeft, 0);
  EXPECT_EQ(page->root.scrollTop, 0);
  // Without a need there is nothing to cut.
  if (!c.need) return;
  // A cut names the page's points, whatever part the snapshot holds.
  gfx::Bitmap cut;
  // The cut is asked for in page points, not in points of the snapshot. CropBitmap has to take the
  // snapshot's origin into account, so callers need not know whether the page was captured whole.
  CropBitmap(shot, cut, c.need->X, c.need->Y, c.need->W, c.need->H);
  EXPECT_EQ(Mismatches(cut, c.need->W, c.need->H,
                       [&](int x, int y) {
                         const int px = c.need->X + x, py = c.need->Y + y;
                         // A need may reach past the content. The cut keeps the size that was
                         // asked for, and what lies outside the page is white.
                         const bool onPage = px < c.contentWidth && py < c.contentHeight;
                         return onPage ? page->picture.Pixel(px, py) : gfx::kWhite;
                       }),
            0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedCapture,
    testing::Values(
        BoundedCase{"CaptchaOnAPage200000High",
                    900,
                    200000,
                    CropRect{230, 493, 204, 54},
                    230,
                    493,
                    204,
                    54,
                    {{346, 504}, {346, 451}, {21, 504}, {21, 451}}},
        BoundedCase{"ResultRegionOn20000Square",
                    20000,
                    20000,
                    CropRect{220, 200, 555, 700},
                    220,
                    200,
                    555,
                    700,
                    {}},
        BoundedCase{
            "OverTheSideBound", 16385, 1100, CropRect{231, 488, 204, 70}, 231, 488, 204, 70, {}},
        BoundedCase{"OverThePixelBoundOnly",
                    8192,
                    8193,
                    CropRect{230, 493, 204, 54},
                    230,
                    493,
                    204,
                    54,
                    {}},
        BoundedCase{"NeedAcrossThePagesCorner",
                    20000,
                    20000,
                    CropRect{19900, 19950, 204, 54},
                    19900,
                    19950,
                    100,
                    50,
                    {}},
        BoundedCase{
            "NeedOutsideThePage", 20000, 20000, CropRect{30000, 10, 204, 54}, 20000, 10, 0, 0, {}},
        BoundedCase{
            "NoNeedTakesTheTopLeftCorner", 16385, 1100, std::nullopt, 0, 0, 16384, 1100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scaled, a snapshot beyond the bounds holds the needed part of its own pixels, from the part of
// the page that it shows.
TEST(ScaledBoundedCapture, HoldsTheNeededPartOfTheScaledPage) {
  auto page = NewPage(1000, 1100);
  page->contentWidth = 40000;
  auto browser = fake::NewBrowser(page);
  const gfx::Bitmap shot = CapturePageScaled(*browser, 0.5, CropRect{115, 246, 102, 27});
  EXPECT_EQ(shot.OriginX(), 115);
  EXPECT_EQ(shot.OriginY(), 246);
  ASSERT_EQ(shot.Width(), 102);
  ASSERT_EQ(shot.Height(), 27);
  long mismatches = 0;
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 102; ++x) {
      const int px = 2 * (115 + x), py = 2 * (246 + y);
      bool found = false;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          found |= shot.Pixel(x, y) == page->picture.Pixel(px + dx, py + dy);
      mismatches += !found;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(page->renders, (std::vector<Position>{{346, 513}, {346, 460}, {21, 513}, {21, 460}}));
}

// A need is drawn from the whole capture's own renders: exactly those whose tiles meet it, at
// the same scroll positions and in the same order, each giving the same pixels; the snapshot
// holds the need alone (white beyond it), and the page ends at (0, 0). A render's colour tells
// which render each pixel of a capture came from.
struct PlanCase {
  const char* name;
  int contentWidth, contentHeight;
  CropRect need;
  std::size_t renders;  // how many renders meet the need
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class TilePlan : public testing::TestWithParam<PlanCase> {};

TEST_P(TilePlan, RendersOnlyTheWholeCapturesTilesThatMeetTheNeed) {
  const PlanCase& c = GetParam();
  struct Capture {
    gfx::Bitmap shot;
    std::vector<Position> renders;
    std::vector<std::string> log;
  };
  const auto capture = [&](const std::optional<CropRect>& need, bool colourPerRender) {
    auto page = NewPage(std::min(c.contentWidth, 1000), std::min(c.contentHeight, 1100));
    page->contentWidth = c.contentWidth;
    page->contentHeight = c.contentHeight;
    page->colourPerRender = colourPerRender;
    page->pipelined = true;
    auto browser = fake::NewBrowser(page);
    Capture result{CapturePageScaled(*browser, 1.0, need), page->renders, page->log};
    EXPECT_EQ(page->root.scrollLeft, 0);
    EXPECT_EQ(page->root.scrollTop, 0);
    return result;
  };
  const Capture whole = capture(std::nullopt, true);
  const Capture part = capture(c.need, true);
  const Capture wholePicture = capture(std::nullopt, false);
  const Capture partPicture = capture(c.need, false);

  // The whole capture's renders whose colour shows within the need, in their order.
  const int left = std::clamp(c.need.X, 0, whole.shot.Width());
  const int top = std::clamp(c.need.Y, 0, whole.shot.Height());
  const int right = std::clamp(c.need.X + c.need.W, left, whole.shot.Width());
  const int bottom = std::clamp(c.need.Y + c.need.H, top, whole.shot.Height());
  std::vector<bool> meets(whole.renders.size());
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const std::size_t index = whole.shot.Pixel(x, y) & 0xFFFFF;
      ASSERT_LT(index, meets.size());
      meets[index] = true;
    }
  std::vector<Position> meeting;
  for (std::size_t i = 0; i < meets.size(); ++i)
    if (meets[i]) meeting.push_back(whole.renders[i]);
  EXPECT_EQ(meeting.size(), c.renders);
  EXPECT_EQ(part.renders, meeting);
  EXPECT_EQ(partPicture.renders, meeting);

  // The snapshot holds the need within the page, and nothing else.
  EXPECT_EQ(part.shot.OriginX(), left);
  EXPECT_EQ(part.shot.OriginY(), top);
  const bool empty = right == left || bottom == top;
  EXPECT_EQ(part.shot.Width(), empty ? 0 : right - left);
  EXPECT_EQ(part.shot.Height(), empty ? 0 : bottom - top);

  // Each pixel of the cut comes from the render at the same position as in the whole capture,
  // and is the same pixel; beyond the page the cut is white.
  gfx::Bitmap wholeCut, partCut, wholePictureCut, partPictureCut;
  CropBitmap(whole.shot, wholeCut, c.need.X, c.need.Y, c.need.W, c.need.H);
  CropBitmap(part.shot, partCut, c.need.X, c.need.Y, c.need.W, c.need.H);
  CropBitmap(wholePicture.shot, wholePictureCut, c.need.X, c.need.Y, c.need.W, c.need.H);
  CropBitmap(partPicture.shot, partPictureCut, c.need.X, c.need.Y, c.need.W, c.need.H);
  EXPECT_EQ(Mismatches(partCut, c.need.W, c.need.H,
                       [&](int x, int y) {
                         const gfx::Color colour = wholeCut.Pixel(x, y);
                         if (colour == gfx::kWhite) return colour;
                         const Position at = whole.renders.at(colour & 0xFFFFF);
                         const auto found = std::find(part.renders.begin(), part.renders.end(), at);
                         return fake::RenderColour(int(found - part.renders.begin()));
                       }),
            0);
  EXPECT_EQ(Mismatches(partPictureCut, c.need.W, c.need.H,
                       [&](int x, int y) { return wholePictureCut.Pixel(x, y); }),
            0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TilePlan,
    testing::Values(
        // Narrower and lower than the result region: its corner of the page, in one column.
        PlanCase{"SmallPage", 400, 300, LookupPage{}.ResultRegion, 1 * 2},
        // Within the viewport: the one render there is, which the band does not meet.
        PlanCase{"WithinTheViewport", 329, 57, CropRect{231, 488, 204, 70}, 0},
        PlanCase{"CaptchaWithinTheBounds", 900, 16000, CropRect{230, 493, 204, 54}, 2 * 2},
        PlanCase{"ResultWithinTheBounds", 1000, 16384, LookupPage{}.ResultRegion, 3 * 14},
        PlanCase{"CaptchaPastTheBounds", 900, 200000, CropRect{230, 493, 204, 54}, 2 * 2},
        PlanCase{"ResultPastTheBounds", 20000, 20000, LookupPage{}.ResultRegion, 2 * 14},
        // At the page's far corner: within the first render, taken at the viewport's full size.
        PlanCase{"CaptchaAtTheFarEdge", 900, 1100, CropRect{696, 1046, 204, 54}, 1},
        PlanCase{"CaptchaAtTheNearEdge", 900, 1100, CropRect{0, 0, 204, 54}, 1 * 2},
        PlanCase{"CaptchaReachingPastThePage", 900, 1100, CropRect{800, 1080, 204, 54}, 1 * 1},
        // No box: the fixed band.
        PlanCase{"NoBoxTheBand", 700, 900, CropRect{231, 488, 204, 70}, 2 * 2},
        PlanCase{"NeedOutsideThePage", 700, 900, CropRect{800, 10, 204, 54}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
