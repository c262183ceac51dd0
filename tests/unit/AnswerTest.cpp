// The answer as the program keeps it: what it takes from the page model, how it is cut, what
// the user copies, and its JSON lines, exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Answer.h"
#include "FakePage.h"
#include "json/JsonLine.h"

namespace {

using namespace std::string_literals;

// Puts the given content on a new fake page; Read then opens that page in a fake browser and runs
// ReadAnswer over its document, so a test goes from page model to Answer in one expression. The
// page is shared, so a test can still ask it for its call counts after the browser is gone.
std::shared_ptr<fake::Page> PageWith(dom::PageContent content) {
  auto page = std::make_shared<fake::Page>();
  page->content = std::move(content);
  return page;
}

// The default LookupPage names the captcha field that is asked after, the same one the call count
// below is checked against. The cast's result is dereferenced unchecked, so the fake browser must
// hand out a dom::Document.
Answer Read(const std::shared_ptr<fake::Page>& page) {
  auto browser = fake::NewBrowser(page);
  return ReadAnswer(*dom::As<dom::Document>(browser->Document()), LookupPage{});
}

TEST(Answer, TakesThePageContentInOneCall) {
  // The braces fill title, pairs, text and the captcha-field flag, in that order. The model holds
  // UTF-16, the Answer UTF-8.
  auto page = PageWith({u"Titlu",
                        {{u"Denumire", u"SC EXEMPLU"}, {u"Adresa", u"Str. 1\nOras"}},
                        u"Denumire SC EXEMPLU",
                        false});
  const Answer answer = Read(page);
  // One call, asking after the page's captcha field.
  EXPECT_EQ(page->Count("Content " + LookupPage{}.captchaField), 1);
  // No test sets an address; this one comes with the fake browser.
  EXPECT_EQ(answer.url, "http://127.0.0.1/");
  EXPECT_EQ(answer.title, "Titlu");
  EXPECT_EQ(answer.fields,
            (std::vector<AnswerField>{{"Denumire", "SC EXEMPLU"}, {"Adresa", "Str. 1\nOras"}}));
  EXPECT_EQ(answer.text, "Denumire SC EXEMPLU");
  EXPECT_FALSE(answer.captchaAgain);
  // Pairs are joined as "label: value" with a line feed between them and none at the end. A
  // value's own line feed stays, so two pairs give three lines here, and the page text is left
  // out.
  EXPECT_EQ(CopyText(answer), "Denumire: SC EXEMPLU\nAdresa: Str. 1\nOras");
}

// A captcha field with no pairs is the site asking again; beside pairs it is only a new search.
TEST(Answer, CaptchaAgainOnlyWithoutPairs) {
  struct Case {
    bool captchaField;
    bool withPairs;
    bool again;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                       Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.captchaField) + std::to_string(c.withPairs));
    // The text is the same in all four cases, so only the field and the pairs can decide the
    // outcome.
    dom::PageContent content{u"", {}, u"Codul de validare nu este corect.", c.captchaField};
    if (c.withPairs) content.pairs = {{u"Denumire", u"SC"}};
    EXPECT_EQ(Read(PageWith(content)).captchaAgain, c.again);
  }
}

TEST(Answer, CopiesTheTextWhenThereAreNoPairs) {
  EXPECT_EQ(CopyText(Read(PageWith({u"", {}, u"Nu exista agent economic.", false}))),
            "Nu exista agent economic.");
}

// The limit counts bytes, and a character that would cross it is dropped whole. With limit 2, "a"
// fits but ț would need bytes 2 and 3, so one byte is left.
TEST(Answer, CutsAtCharacterEnds) {
  EXPECT_EQ(CutUtf8("abc", 3), "abc");
  EXPECT_EQ(CutUtf8("abcd", 3), "abc");
  EXPECT_EQ(CutUtf8("a\xC8\x9B", 2), "a");            // ț takes two bytes
  EXPECT_EQ(CutUtf8("ab\xF0\x9F\x98\x80", 5), "ab");  // a four-byte character
  EXPECT_EQ(CutUtf8("ab\xF0\x9F\x98\x80", 6), "ab\xF0\x9F\x98\x80");
}

TEST(Answer, BoundsInBytes) {
  const std::u16string wide(5000, u'\u021B');  // two bytes each in UTF-8
  // 5,000 characters make 10,000 bytes and 40,000 make 80,000, both past their limits. The limits
  // are even and each character has two bytes, so the cuts land exactly on 4096 and 65536.
  dom::PageContent content{wide, {}, std::u16string(40000, u'\u0103'), false};
  for (int i = 0; i < 1200; ++i) content.pairs.push_back({wide, u"v"});
  const Answer answer = Read(PageWith(content));
  EXPECT_EQ(answer.title.size(), 4096u);
  EXPECT_EQ(answer.fields.size(), 1000u);
  EXPECT_EQ(answer.fields[0].label.size(), 4096u);
  EXPECT_EQ(answer.text.size(), 65536u);
}

TEST(Answer, LonelySurrogatesBecomeReplacementsAndNulStays) {
  // The literals are split because a hex escape takes every hex digit after it, and "b" is one.
  // The s suffix keeps the length, so the value does not end at its NUL.
  const Answer answer = Read(PageWith({u"",
                                       {{u"a\xD800"
                                         u"b",
                                         u"x\0y"s}},
                                       u"\xDC00"
                                       u"z",
                                       false}));
  EXPECT_EQ(answer.fields[0].label,
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(answer.fields[0].value, "x\0y"s);
  EXPECT_EQ(answer.text,
            "\xEF\xBF\xBD"
            "z");
  EXPECT_EQ(AnswerLine("1", answer),
            "{\"cif\":\"1\",\"outcome\":\"result\",\"url\":\"http://127.0.0.1/\",\"title\":\"\","
            "\"fields\":[{\"label\":\"a\xEF\xBF\xBD"
            "b\",\"value\":\"x\\u0000y\"}],"
            "\"text\":\"\xEF\xBF\xBD"
            "z\"}");
}

TEST(AnswerLine, IsOneObjectInFieldOrder) {
  Answer answer;
  answer.url = "http://h/a?b=1";
  answer.title = "T";
  answer.fields = {{"Denumire", "SC \"X\" SRL"}, {"Adresa", "Str. 1\nOras"}};
  answer.text = "a\tb\\c";
  // In these raw strings a backslash is a byte of the line itself, and neighbouring literals join
  // without a line feed.
  EXPECT_EQ(AnswerLine("12345674", answer),
            R"({"cif":"12345674","outcome":"result","url":"http://h/a?b=1","title":"T",)"
            R"("fields":[{"label":"Denumire","value":"SC \"X\" SRL"},)"
            R"({"label":"Adresa","value":"Str. 1\nOras"}],"text":"a\tb\\c"})");
  // Without pairs "fields" is still written, as an empty list, and an empty code still has its
  // "cif" member.
  answer.fields.clear();
  answer.captchaAgain = true;
  EXPECT_EQ(AnswerLine("", answer),
            R"({"cif":"","outcome":"captcha-again","url":"http://h/a?b=1","title":"T",)"
            R"("fields":[],"text":"a\tb\\c"})");
}

TEST(AnswerLine, FailedCarriesTheStepTheStatusAndTheMessageAndNoFields) {
  EXPECT_EQ(
      FailedLine("12345674", "submission", 0, "The answer page did not load within 30 seconds."),
      R"({"cif":"12345674","outcome":"failed","step":"submission",)"
      R"("message":"The answer page did not load within 30 seconds."})");
  // A status of 0, as above, leaves the "status" member out; any real one, like 503, is written as
  // a number.
  EXPECT_EQ(FailedLine("", "start-up", 503, "Later."),
            R"({"cif":"","outcome":"failed","step":"start-up","status":503,"message":"Later."})");
}

// Whatever bytes come in, the line is valid JSON in UTF-8 on one line.
TEST(JsonLine, EscapesControlsAndRepairsBadUtf8) {
  json::ObjectLine line;
  // C3 lacks its second byte, so it becomes one replacement and the "(" after it survives. ED A0
  // 80 would encode a surrogate and becomes three, one for each byte. U+2028 is valid UTF-8 and
  // passes unescaped.
  line.Member("k",
              "\x01\x1f\n\r\0\x7f"
              "\xC3\x28"
              "\xED\xA0\x80"
              "\xE2\x80\xA8"s);
  EXPECT_EQ(line.Text(),
            "{\"k\":\"\\u0001\\u001f\\n\\r\\u0000\\u007f\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD"
            "\xEF\xBF\xBD\xE2\x80\xA8\"}");
  // No control character reaches the line unescaped, U+001F included.
  std::string controls;
  for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
  json::ObjectLine all;
  all.Member("k", controls);
  const std::string text = all.Text();
  // The cast matters where char is signed: a byte from 0x80 up would otherwise compare as
  // negative.
  for (const char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << text;
  // Shows that the controls were escaped and not merely dropped.
  EXPECT_NE(text.find("\\u001f"), std::string::npos) << text;
}

}  // namespace
