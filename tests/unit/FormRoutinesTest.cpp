// The form field operations' own rules on the fake page: which form and which field they reach,
// which kinds they write and read, what the listings give, and what they read from the page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePage.h"
#include "FormFields.h"

namespace {

std::shared_ptr<fake::Page> FieldsPage() {
  auto page = std::make_shared<fake::Page>();
  page->forms = {
      {u"zero", {{u"INPUT", u"text", u"", u"zero"}}},
      {u"one",
       {{u"INPUT", u"text", u"t-id", u"orig"},
        {u"SELECT", u"sel", u"", u"x"},
        {u"TEXTAREA", u"area", u"", u"orig"},
        {u"BUTTON", u"btn", u"b-id", u"orig"},
        {u"input", u"lower", u"l-id", u"orig"}}},
  };
  return page;
}

std::string Read(dom::Browser& browser, std::int32_t form, const std::string& field) {
  std::string value = "untouched";
  ReadFieldValue(browser, form, field, value);
  return value;
}

TEST(FormRoutines, FindFormsByPositionAndNothingOutsideThem) {
  auto page = FieldsPage();
  auto browser = fake::NewBrowser(page);
  const auto document = dom::As<dom::Document>(browser->Document());
  struct Case {
    std::int32_t index;
    const char16_t* name;  // null: no form
  };
  for (const Case& c : std::vector<Case>{{0, u"zero"}, {1, u"one"}, {2, nullptr}, {-1, nullptr}}) {
    SCOPED_TRACE(c.index);
    const auto form = GetFormByIndex(c.index, document);
    EXPECT_EQ(form ? form->name() : u"(none)", c.name ? c.name : u"(none)");
  }
  EXPECT_EQ(GetFormByIndex(0, nullptr), nullptr);
}

TEST(FormRoutines, WriteAndReadOnlyTheThreeFieldKindsOfTheNamedForm) {
  struct Case {
    std::int32_t form;
    const char* field;
    const char* read;       // what ReadFieldValue gives after the write
    std::size_t probeForm;  // where the page is looked at afterwards
    std::size_t probeField;
    const char16_t* probe;
  };
  const std::vector<Case> cases{
      {1, "text", "new", 1, 0, u"new"},        {1, "sel", "new", 1, 1, u"new"},
      {1, "area", "new", 1, 2, u"new"},        {0, "text", "new", 1, 0, u"orig"},
      {1, "btn", "untouched", 1, 3, u"orig"},  {1, "lower", "untouched", 1, 4, u"orig"},
      {1, "TEXT", "untouched", 1, 0, u"orig"}, {1, "nope", "untouched", 1, 0, u"orig"},
      {2, "text", "untouched", 1, 0, u"orig"}, {-1, "text", "untouched", 1, 0, u"orig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.form) + " " + c.field);
    auto page = FieldsPage();
    auto browser = fake::NewBrowser(page);
    WriteFieldValue(*browser, c.form, c.field, "new");
    EXPECT_EQ(Read(*browser, c.form, c.field), c.read);
    EXPECT_EQ(page->forms[c.probeForm].fields[c.probeField].value, c.probe);
  }
}

// The document is read when an operation starts, and the element's tag once for each of the
// three kind tests, whichever matched.
TEST(FormRoutines, ReadTheDocumentOnceAndTheTagForEachKindTest) {
  for (const char* field : {"text", "sel", "area", "btn"}) {
    SCOPED_TRACE(field);
    auto page = FieldsPage();
    auto browser = fake::NewBrowser(page);
    WriteFieldValue(*browser, 1, field, "new");
    EXPECT_EQ(page->Count("Document"), 1);
    EXPECT_EQ(page->Count("field.tagName"), 3);
    EXPECT_EQ(page->Count("form1.item " + std::string(field)), 1);
  }
}

TEST(FormRoutines, SubmitOnlyTheFormAtThatPosition) {
  for (std::int32_t index : {0, 1, 2, -1}) {
    SCOPED_TRACE(index);
    auto page = FieldsPage();
    auto browser = fake::NewBrowser(page);
    SubmitForm(*browser, index);
    EXPECT_EQ(page->forms[0].submits, index == 0 ? 1 : 0);
    EXPECT_EQ(page->forms[1].submits, index == 1 ? 1 : 0);
  }
}

TEST(FormRoutines, ListFormNamesAndTheFieldsOfTheFirstFormOfThatNameElseTheLast) {
  auto page = std::make_shared<fake::Page>();
  page->forms = {
      {u"a",
       {{u"INPUT", u"one", u"i1", u""},
        {u"INPUT", u"", u"noname", u""},
        {u"FIELDSET", u"fs", u"fs1", u""},
        {u"SELECT", u"s1", u"sx", u""},
        {u"TEXTAREA", u"t1", u"tt", u""},
        {u"BUTTON", u"bn", u"", u""}}},
      {u"", {{u"INPUT", u"mid", u"", u""}}},
      {u"a", {{u"INPUT", u"second-a", u"", u""}}},
  };
  auto browser = fake::NewBrowser(page);
  EXPECT_EQ(ListFormNames(dom::As<dom::Document>(browser->Document())), (NameList{"a", "", "a"}));
  struct Case {
    const char* form;
    NameList lines;
  };
  for (const Case& c : std::vector<Case>{{"a", {"one", "", "fs1", "s1", "t1", ""}},
                                         {"", {"mid"}},
                                         {"A", {"second-a"}},
                                         {"nobody", {"second-a"}}}) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(ListFormFieldNames(*browser, c.form), c.lines);
  }
}

// The count of forms is read once; each position is asked of the document read anew.
TEST(FormRoutines, FindTheNamedFormOnTheDocumentReadAnewForEachPosition) {
  auto page = FieldsPage();
  auto browser = fake::NewBrowser(page);
  ListFormFieldNames(*browser, "nobody");
  EXPECT_EQ(page->Count("forms.length"), 1);
  EXPECT_EQ(page->Count("Document"), 1 + 2);
}

TEST(FormRoutines, AnswerAsForNoFormsWithoutADocumentOrWithoutForms) {
  for (const bool hasDocument : {false, true}) {
    SCOPED_TRACE(hasDocument);
    auto page = std::make_shared<fake::Page>();
    page->hasDocument = hasDocument;
    auto browser = fake::NewBrowser(page);
    EXPECT_NO_THROW(WriteFieldValue(*browser, 1, "cod", "x"));
    EXPECT_EQ(Read(*browser, 1, "cod"), "untouched");
    EXPECT_NO_THROW(SubmitForm(*browser, 1));
    EXPECT_TRUE(ListFormFieldNames(*browser, "codfiscalForm").empty());
    EXPECT_TRUE(ListFormNames(dom::As<dom::Document>(browser->Document())).empty());
  }
}

}  // namespace
