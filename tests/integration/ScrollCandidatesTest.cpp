// The scroll element's candidates read in one request on the real engine: the same elements
// and sizes as body(), parentElement() and the size reads one by one, on pages where the root,
// the quirks-mode body, a frameset or no body at all is what the page has.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "Pictures.h"
#include "WebUtils.h"
#include "dom/Strings.h"

using testing_support::BrowserHarness;
using testing_support::FixtureServer;

namespace {

struct CandidatesCase {
  const char* name;
  const char* html;
  bool hasBody;
};
void PrintTo(const CandidatesCase& c, std::ostream* os) { *os << c.name; }

// The tag and the sizes of an element, as its reads one by one give them.
struct Reading {
  std::u16string tag;
  std::optional<dom::ScrollSizes> sizes;
  bool operator==(const Reading&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Reading& r) {
  os << dom::ToAnsi(r.tag);
  if (r.sizes)
    os << " " << r.sizes->clientWidth << "x" << r.sizes->clientHeight << " of "
       << r.sizes->scrollWidth << "x" << r.sizes->scrollHeight;
  return os;
}

std::optional<Reading> Read(const dom::ObjectPtr& object,
                            const std::optional<dom::ScrollSizes>& sizes = std::nullopt,
                            bool oneByOne = true) {
  const auto element = dom::As<dom::Element>(object);
  if (!element) return std::nullopt;
  Reading reading{element->tagName(), sizes};
  if (!oneByOne) return reading;
  if (const auto box = dom::As<dom::Element2>(object))
    reading.sizes = dom::ScrollSizes{box->clientWidth(), box->clientHeight(), box->scrollWidth(),
                                     box->scrollHeight()};
  return reading;
}

class ScrollCandidatesRead : public testing::TestWithParam<CandidatesCase> {};

TEST_P(ScrollCandidatesRead, AnswerWhatTheReadsOneByOneAnswer) {
  const CandidatesCase& c = GetParam();
  FixtureServer server;
  server.Add("/page.html", c.html);
  server.Add("/frame.html", testing_support::LongTextPage(500, 300, 2, 10));
  BrowserHarness harness;
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  const auto document = dom::As<dom::Document>(harness.browser.Document());
  ASSERT_TRUE(document);

  const std::uint64_t before = harness.browser.ScriptCalls();
  const std::optional<dom::ScrollCandidates> together = document->ReadScrollCandidates();
  EXPECT_EQ(harness.browser.ScriptCalls() - before, 1u);
  ASSERT_TRUE(together);

  const dom::ObjectPtr body = document->body();
  EXPECT_EQ(static_cast<bool>(body), c.hasBody);
  const auto bodyElement = dom::As<dom::Element>(body);
  const dom::ObjectPtr parent = bodyElement ? bodyElement->parentElement() : nullptr;
  EXPECT_EQ(Read(together->body, together->bodySizes, false), Read(body));
  EXPECT_EQ(Read(together->parent, together->parentSizes, false), Read(parent));

  // The page's size comes with the scroll element, in that one request.
  const std::uint64_t beforeSize = harness.browser.ScriptCalls();
  const TPoint size = GetPageSize(harness.browser);
  EXPECT_EQ(harness.browser.ScriptCalls() - beforeSize, 1u);
  std::shared_ptr<dom::Element2> element;
  if (dom::Succeeded(GetScrollElement(harness.browser, element))) {
    EXPECT_EQ(size.X, element->scrollWidth());
    EXPECT_EQ(size.Y, element->scrollHeight());
  } else {
    EXPECT_EQ(size.X, 0);
    EXPECT_EQ(size.Y, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScrollCandidatesRead,
    testing::Values(
        CandidatesCase{"Standards",
                       "<!DOCTYPE html><html><body style=\"margin:0\"><div style=\"width:700px;"
                       "height:900px;background:#28c\"></div></body></html>",
                       true},
        CandidatesCase{"Quirks",
                       "<html><body style=\"margin:8px\"><div style=\"width:700px;"
                       "height:900px;background:#28c\"></div></body></html>",
                       true},
        CandidatesCase{"Frameset",
                       "<!DOCTYPE html><html><frameset cols=\"50%,50%\"><frame src=\"frame.html\">"
                       "<frame src=\"frame.html\"></frameset></html>",
                       true},
        CandidatesCase{"BodyRemoved",
                       "<!DOCTYPE html><html><body><p>gone</p><script>"
                       "document.documentElement.removeChild(document.body)</script></body></html>",
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
