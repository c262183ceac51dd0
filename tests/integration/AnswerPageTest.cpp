// What the program reads from answer pages on the real engine: each row is a page and the pairs
// and text it must give. The page can neither hide from the reading nor steer it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Answer.h"
#include "BrowserHarness.h"
#include "FixtureServer.h"
#include "dom/Strings.h"

namespace {

using namespace std::string_literals;

struct Row {
  const char* name;
  std::string body;  // inside <body>
  std::vector<dom::LabelValue> pairs;
  std::u16string text;  // the whole text; empty: not compared
  bool captchaField = false;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::string ManyRows() {
  std::string rows = "<table>";
  for (int i = 0; i < 10000; ++i)
    rows += "<tr><td>L" + std::to_string(i) + "</td><td>V" + std::to_string(i) + "</td></tr>";
  return rows + "</table>";
}

std::vector<dom::LabelValue> ManyPairs() {
  std::vector<dom::LabelValue> pairs;
  for (int i = 0; i < 1000; ++i) {
    const std::u16string number = dom::ToWide(std::to_string(i));
    pairs.push_back({std::u16string(u"L").append(number), std::u16string(u"V").append(number)});
  }
  return pairs;
}

const std::vector<Row> kRows = {
    {"NestedMarkup",
     "<table><tr><td><b>Den</b><i>umire</i></td><td><span>SC <em>EXEMPLU</em> "
     "<a href='#'>SRL</a></span></td></tr></table>",
     {{u"Denumire", u"SC EXEMPLU SRL"}},
     u"Denumire SC EXEMPLU SRL"},
    {"LineBreaks",
     "<table><tr><th>Adresa</th><td>Str. 1<br>Bucuresti<br><br></td></tr></table>"
     "<p>a</p><p></p><div>b<div>c</div>d</div>",
     {{u"Adresa", u"Str. 1\nBucuresti"}},
     u"Adresa Str. 1\nBucuresti\na\nb\nc\nd"},
    {"SpacesAndNoBreakSpaces",
     "<table><tr><td>&nbsp; Cod&nbsp;&nbsp; \n fiscal &nbsp;</td><td>\t123 </td></tr></table>"
     "<pre>  x   y  \n\n  z</pre>",
     {{u"Cod fiscal", u"123"}},
     u"Cod fiscal 123\nx y\nz"},
    {"HiddenRows",
     "<table><tr style='display:none'><td>A</td><td>1</td></tr>"
     "<tbody hidden><tr><td>B</td><td>2</td></tr></tbody>"
     "<tr><td>C</td><td>3</td></tr>"
     "<tr style='visibility:collapse'><td>D</td><td>4</td></tr>"
     "<tr><td></td><td></td></tr>"
     "<tr><td>E</td><td style='display:none'>x</td><td>5</td></tr></table>"
     "<div style='display:none'><table><tr><td>F</td><td>6</td></tr></table></div>"
     "<p style='visibility:hidden'>G</p><p style='height:0;overflow:hidden'></p>",
     {{u"C", u"3"}, {u"E", u"5"}},
     u"C 3\nE 5"},
    {"ColspanHeadings",
     "<table><tr><th colspan='2'>Date de identificare</th></tr><tr><th>Denumire</th><td>SC</td>"
     "</tr><tr><td colspan='2'>Adresa</td></tr><tr><td>A</td><td>B</td><td>C</td></tr></table>",
     {{u"Denumire", u"SC"}},
     u"Date de identificare\nDenumire SC\nAdresa\nA B C"},
    {"TermsWithSeveralDescriptions",
     "<dl><dt>Telefon</dt><dd>021</dd><dd>022</dd><dt>Fax</dt><dt>Telefax</dt><dd>023</dd>"
     "<dt style='display:none'>Ascuns</dt><dd>024</dd><dt>Gol</dt><dd hidden>025</dd></dl>",
     {{u"Telefon", u"021"}, {u"Telefon", u"022"}, {u"Fax", u"023"}, {u"Telefax", u"023"}},
     {}},
    {"DocumentOrderOfTablesAndTerms",
     "<dl><dt>1</dt><dd>a</dd></dl><table><tr><td>2</td><td>b<table><tr><td>3</td><td>c</td>"
     "</tr></table></td></tr></table><dl><dt>4</dt><dd>d</dd></dl>",
     {{u"1", u"a"}, {u"2", u"b\n3 c"}, {u"3", u"c"}, {u"4", u"d"}},
     {}},
    {"PositionedBoxesAreLinesOfTheirOwn",
     "<div style='position:relative;height:60px'><span style='position:absolute;top:0'>Portal"
     "</span><span style='position:absolute;top:30px'>fiscal</span></div>"
     "<span style='float:left'>x</span>y",
     {},
     u"Portal\nfiscal\nx\ny"},
    // A pair with one side empty is a pair; only one with neither is left out.
    {"PairsWithOneSideEmpty",
     "<table><tr><td>Fax</td><td></td></tr><tr><td></td><td>Activ</td></tr>"
     "<tr><td></td><td></td></tr></table>",
     {{u"Fax", u""}, {u"", u"Activ"}},
     {}},
    {"BoundOfPairs", ManyRows(), ManyPairs(), {}},
    {"NulAndLoneSurrogates",
     "<table><tr><td id='l'></td><td id='v'></td></tr></table><script>"
     "document.getElementById('l').textContent = 'a\\u0000b';"
     "document.getElementById('v').textContent = 'x\\uD800y\\uDC00z\\uD83D\\uDE00';"
     "</script>",
     {{u"a\0b"s, u"x\xD800y\xDC00z\xD83D\xDE00"}},
     u"a\0b x\xD800y\xDC00z\xD83D\xDE00"s},
    // Named elements shadow these members in every world; the reading takes the prototypes'.
    {"MembersShadowedByNamedElements",
     "<img name='querySelectorAll'><img name='title'><img name='body'><img name='forms'>"
     "<form name='f'><input name='captcha'><input name='elements'><input name='length'></form>"
     "<table id='t'><tr id='cells'><td>Denumire</td><td>SC</td></tr></table>",
     {{u"Denumire", u"SC"}},
     u"Denumire SC",
     true},
    // The page's own scripts replace what the reading might otherwise call.
    {"MainWorldPrototypeTampering",
     "<table><tr><td>Denumire</td><td>SC</td></tr></table><form><input name='cod'></form>"
     "<script>"
     "const forged = { get() { return 'forged'; }, configurable: true };"
     "Object.defineProperty(HTMLElement.prototype, 'innerText', forged);"
     "Object.defineProperty(HTMLTableRowElement.prototype, 'cells', forged);"
     "Object.defineProperty(Node.prototype, 'firstChild', forged);"
     "Object.defineProperty(CharacterData.prototype, 'data', forged);"
     "Object.defineProperty(Document.prototype, 'title', forged);"
     "Object.defineProperty(NodeList.prototype, 'length', { get() { return 0; } });"
     "Document.prototype.querySelectorAll = () => [];"
     "Element.prototype.getBoundingClientRect = () => ({ width: 0, height: 0 });"
     "HTMLFormControlsCollection.prototype.namedItem = () => ({});"
     "CSSStyleDeclaration.prototype.getPropertyValue = () => 'none';"
     "window.getComputedStyle = () => ({ display: 'none' });"
     "String.prototype.replace = () => 'forged';"
     "Array.prototype.push = () => 0;"
     "</script>",
     {{u"Denumire", u"SC"}},
     u"Denumire SC"},
};

class AnswerPage : public ::testing::TestWithParam<Row> {};

TEST_P(AnswerPage, GivesThePairsAndTextItShows) {
  const Row& row = GetParam();
  testing_support::FixtureServer server;
  server.Add("/answer.html",
             "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Rezultat"
             "</title></head><body>" +
                 row.body + "</body></html>");
  testing_support::BrowserHarness harness(800, 600);
  ASSERT_TRUE(harness.Load(server.Url("/answer.html")));
  const auto document = dom::As<dom::Document>(harness.browser.Document());
  ASSERT_TRUE(document);
  const dom::PageContent content = document->Content(u"captcha");
  EXPECT_EQ(content.title, u"Rezultat");
  EXPECT_EQ(content.pairs, row.pairs);
  if (!row.text.empty()) {
    EXPECT_EQ(content.text, row.text) << dom::ToAnsi(content.text);
  }
  EXPECT_LE(content.text.size(), dom::PageContent::kMaxText);
  EXPECT_EQ(content.captchaField, row.captchaField);
}

INSTANTIATE_TEST_SUITE_P(Pages, AnswerPage, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The same pages through the program's own reading: the bounds in bytes, and what reaches the
// JSON line of the strings the page made.
TEST(AnswerPageLine, NulAndLoneSurrogatesReachTheLineEscapedOrReplaced) {
  testing_support::FixtureServer server;
  const auto row = std::find_if(kRows.begin(), kRows.end(), [](const Row& r) {
    return std::string(r.name) == "NulAndLoneSurrogates";
  });
  ASSERT_NE(row, kRows.end());
  server.Add("/answer.html", "<!DOCTYPE html><html><body>" + row->body + "</body></html>");
  testing_support::BrowserHarness harness(800, 600);
  ASSERT_TRUE(harness.Load(server.Url("/answer.html")));
  const Answer answer =
      ReadAnswer(*dom::As<dom::Document>(harness.browser.Document()), LookupPage{});
  const std::string line = AnswerLine("1", answer);
  EXPECT_NE(line.find(R"("fields":[{"label":"a\u0000b","value":"x)"
                      "\xEF\xBF\xBD"
                      "y"
                      "\xEF\xBF\xBD"
                      "z"
                      "\xF0\x9F\x98\x80"
                      "\"}]"),
            std::string::npos)
      << line;
}

TEST(AnswerPageLine, LongTextIsCutAt64KiB) {
  testing_support::FixtureServer server;
  std::string body;
  for (int i = 0; i < 9000; ++i) body += "<p>paragraf " + std::to_string(i) + "</p>";
  server.Add("/answer.html", "<!DOCTYPE html><html><body>" + body + "</body></html>");
  testing_support::BrowserHarness harness(800, 600);
  ASSERT_TRUE(harness.Load(server.Url("/answer.html")));
  const Answer answer =
      ReadAnswer(*dom::As<dom::Document>(harness.browser.Document()), LookupPage{});
  EXPECT_LE(answer.text.size(), Answer::kMaxText);
  EXPECT_GT(answer.text.size(), Answer::kMaxText - 20);
  EXPECT_EQ(answer.text.rfind("paragraf 0\nparagraf 1\n", 0), 0u);
}

}  // namespace
