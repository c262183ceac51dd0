// The form field operations of the main window on the real engine: finding forms by position,
// writing and reading fields, submitting, listing, and values that must cross literally.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FormOnFixtures.h"
#include "Main.h"
#include "dom/Strings.h"
#include "ui/MessageBox.h"
#include "ui/MessagePump.h"

namespace {

// The second form, at position 1, is the one the tests write to and submit. Its submit button has
// neither name nor id, so it is listed as an empty line and adds nothing to the posted body.
const char* const kLookupPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<form name="searchForm" action="/search.html"><input name="q"></form>
<form name="codfiscalForm" action="/answer.html" method="post">
<input type="text" name="cod"><input type="text" name="captcha"><input type="submit" value="Cauta">
</form></body></html>)";

const char* const kAnswerPage = "<!DOCTYPE html><html><body><p>answer</p></body></html>";

// Both forms have a field "text" with different values, so a write that lands in the wrong form
// shows. The button and the fieldset have names too, yet the operations must pass them over.
const char* const kFieldsPage = R"(<!DOCTYPE html><html><body>
<form name="zero"><input name="text" value="zero"></form>
<form name="one">
<input name="text" value="orig">
<select name="sel"><option value="x">X</option><option value="y">Y</option></select>
<textarea name="area">orig</textarea>
<button type="button" name="btn" value="orig">B</button>
<fieldset name="fs"></fieldset>
</form></body></html>)";

// The one form sits at position 0 and has a field "cod" of its own. An operation on position 1
// that fell back to the only form there is would change that field or post to /answer.html.
const char* const kSinglePage =
    R"(<!DOCTYPE html><html><body><form action="/answer.html" method="post">
<input name="cod" value="orig"></form></body></html>)";

// Parsed as XML, this page is treated differently from its HTML twin: the cases below expect field
// writes and reads to do nothing here, and the listing to give the input's id, "t-id", instead of
// its name.
const char* const kXhtmlPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>x</title></head><body>
<form name="zero"><input name="text" value="zero"/></form>
<form name="one"><input name="text" id="t-id" value="orig"/></form>
</body></html>)";

const char* const kNoFormsPage = "<!DOCTYPE html><html><body><p>none</p></body></html>";

// Names and ids differ on purpose, to show which of the two a listing takes. Two forms share the
// name "a" with an unnamed one between them, so that the first match, the empty name and the
// fallback each give another list.
const char* const kThreeFormsPage = R"(<!DOCTYPE html><html><body>
<form name="a">
<input name="one" id="i1"><input id="noname"><fieldset id="fs1"></fieldset>
<button type="button" id="b1" name="bn">B</button><select name="s1" id="sx"></select>
<textarea name="t1" id="tt"></textarea><output id="o1" name="on"></output>
<input type="radio" name="r" value="1"><input type="radio" name="r" value="2">
<button type="button">no id</button>
</form>
<form><input name="mid"></form>
<form name="a"><input name="second-a"></form>
</body></html>)";

// Fields named after the form's own members, and a form named after the document's.
const char* const kShadowPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<form name="forms" action="/search.html"><input name="q"></form>
<form name="codfiscalForm" action="/answer.html" method="post">
<input name="submit"><input name="item"><input name="length"><input name="name">
<input name="elements"><input name="namedItem">
</form></body></html>)";

// The empty first form only puts the posting one at position 1, where the tests submit.
const char* const kStallFormPage = R"(<!DOCTYPE html><html><body>
<form name="zero"></form>
<form name="one" action="/stall.html" method="post"><input name="cod" value="1"></form>
</body></html>)";

// Anything that runs in the page, or changes its tree, marks the field "flag".
const char* const kLiteralHead = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<form name="zero"></form>
<form name="one"><input name="in"><textarea name="area"></textarea>
<input name="flag" value="clean"></form>
<script>
const mark = () => { document.forms[1].elements.flag.value = 'hit'; };
Object.defineProperty(window, 'hit', { set: mark, get: () => undefined });
new MutationObserver(mark).observe(document, { childList: true, subtree: true });
</script>)";
// This must follow the detector's script with no line break between them. The parser would add the
// break to the body as a text node, and the observer would mark the field although nothing had
// run.
const char* const kLiteralTail = "</body></html>";

// The extra markup lands after the detector, so its scripts run with the setter and the observer
// already in place. The forms come before the detector because marking looks up the second form.
// Setting a field's value is no change of the child list, so an ordinary write leaves the flag
// alone.
std::string Literal(const std::string& extra) { return kLiteralHead + extra + kLiteralTail; }

// Serves the pages and starts the main window on them. Tests that call no Load work on the lookup
// page that StartForm leaves showing, so the routes have to be added before it runs.
class FormFields : public FormOnFixtures {
 protected:
  void SetUp() override {
    server_.Add("/agenticod.html", kLookupPage);
    server_.Add("/answer.html", kAnswerPage);
    server_.Add("/search.html", kAnswerPage);
    server_.Add("/fields.html", kFieldsPage);
    server_.Add("/single.html", kSinglePage);
    // The content type makes the engine parse this page as XML; served as text/html it would
    // become an ordinary HTML page and its cases would lose their point.
    server_.Add("/page.xhtml", kXhtmlPage, "application/xhtml+xml; charset=utf-8");
    server_.Add("/noforms.html", kNoFormsPage);
    server_.Add("/three.html", kThreeFormsPage);
    server_.Add("/shadow.html", kShadowPage);
    server_.Add("/stallform.html", kStallFormPage);
    server_.Stall("/stall.html");
    server_.Add("/literal.html", Literal(""));
    server_.Add("/control-script.html", Literal("<script>window.hit = 1;</script>"));
    server_.Add(
        "/control-tree.html",
        Literal("<script>document.body.appendChild(document.createElement('b'));</script>"));
    StartForm();
  }
  // Adds a condition to every test of this fixture: no message may be left over at the end.
  // Messages of the start-up are kept apart in startupMessages_ and do not count here. The call to
  // front() is evaluated only when the check fails, so never on an empty list.
  void TearDown() override {
    FormOnFixtures::TearDown();
    EXPECT_TRUE(messages_.empty()) << messages_.front().text;
  }
  // Fetches the document anew at each call, because a submission replaces it.
  std::u16string DocumentUrl() {
    return dom::As<dom::Document>(form_->WebBrowser1.Document())->URL();
  }
  // The preset value tells a field that was not found from one that is empty: ReadFieldValue
  // leaves its argument alone in the first case, giving "untouched", and sets it to "" in the
  // second.
  std::string Read(std::int32_t formIndex, const std::string& field) {
    std::string value = "untouched";
    form_->ReadFieldValue(formIndex, field, value);
    return value;
  }
  // What the page holds, read through the page model directly rather than the operations.
  std::string PageValue(std::int32_t formIndex, const std::string& field) {
    auto doc = dom::As<dom::Document>(form_->WebBrowser1.Document());
    auto forms = dom::As<dom::ElementCollection>(doc->forms());
    // The form is used without a null check, so formIndex must name one the page has. That is why
    // the /single.html case writes to form 1 but probes form 0.
    auto element = dom::As<dom::FormElement>(forms->item(formIndex))->item(dom::ToWide(field));
    std::shared_ptr<dom::InputElement> input;
    std::shared_ptr<dom::SelectElement> select;
    std::shared_ptr<dom::TextAreaElement> area;
    // Asks for each of the three field interfaces in turn, since the value is read through a
    // different one for each kind of element.
    if (dom::QueryInterface(element, input) == dom::S_OK) return dom::ToAnsi(input->value());
    if (dom::QueryInterface(element, select) == dom::S_OK) return dom::ToAnsi(select->value());
    if (dom::QueryInterface(element, area) == dom::S_OK) return dom::ToAnsi(area->value());
    return "(no field)";
  }
};

// Undoes the URL encoding of a posted body, so tests compare plain values. The strings are copied
// out before the table that owns them is freed. A name that occurs twice keeps a single value, so
// this suits only forms with distinct field names.
std::map<std::string, std::string> DecodeForm(const std::string& body) {
  std::map<std::string, std::string> fields;
  const own::GHashTablePtr table(soup_form_decode(body.c_str()));
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init(&iter, table.get());
  while (g_hash_table_iter_next(&iter, &key, &value))
    fields[static_cast<const char*>(key)] = static_cast<const char*>(value);
  return fields;
}

TEST_F(FormFields, FindsFormsByPositionAndEmptyPastTheEnd) {
  struct Case {
    const char* page;
    std::int32_t index;
    const char* name;  // null: no form there
  };
  for (const Case& c : std::vector<Case>{{"/agenticod.html", 0, "searchForm"},
                                         {"/agenticod.html", 1, "codfiscalForm"},
                                         {"/agenticod.html", 2, nullptr},
                                         {"/agenticod.html", -1, nullptr},
                                         {"/single.html", 1, nullptr},
                                         {"/noforms.html", 0, nullptr}}) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.index));
    Load(c.page);
    auto found =
        form_->GetFormByIndex(c.index, dom::As<dom::Document>(form_->WebBrowser1.Document()));
    // Compares text instead of pointers: "(none)" stands for a missing form on both sides, and a
    // failure prints the name that was found.
    EXPECT_EQ(found ? dom::ToAnsi(found->name()) : "(none)", c.name ? c.name : "(none)");
  }
}

// Each case checks twice: what ReadFieldValue returns, and what the page itself holds at the
// probe. Where nothing may be written, the probe looks at a field that a wrong match would have
// hit; "TEXT", for instance, must not reach "text".
TEST_F(FormFields, WritesAndReadsOnlyFieldsOfTheNamedForm) {
  const std::string none = "untouched";
  struct Case {
    const char* page;
    std::int32_t form;
    const char* field;
    const char* write;
    std::string read;  // what ReadFieldValue gives afterwards
    std::int32_t probeForm;
    const char* probeField;
    const char* probe;  // what the page holds there afterwards
  };
  const std::vector<Case> cases{
      {"/fields.html", 1, "text", "new", "new", 1, "text", "new"},
      {"/fields.html", 1, "sel", "y", "y", 1, "sel", "y"},
      {"/fields.html", 1, "area", "a\r\nb", "a\nb", 1, "area", "a\nb"},
      {"/fields.html", 0, "text", "new0", "new0", 1, "text", "orig"},
      {"/fields.html", 1, "btn", "new", none, 1, "text", "orig"},
      {"/fields.html", 1, "fs", "new", none, 1, "text", "orig"},
      {"/fields.html", 1, "nope", "new", none, 1, "text", "orig"},
      {"/fields.html", 1, "TEXT", "new", none, 1, "text", "orig"},
      {"/fields.html", -1, "text", "new", none, 1, "text", "orig"},
      {"/single.html", 1, "cod", "new", none, 0, "cod", "orig"},
      {"/page.xhtml", 1, "text", "new", none, 1, "text", "orig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " form " + std::to_string(c.form) + " " + c.field);
    // A fresh load for each case undoes the writes of the one before. Without it the first case's
    // "new" would still be in form 1 when the fourth case expects "orig" there.
    Load(c.page);
    ASSERT_NO_THROW(form_->WriteFieldValue(c.form, c.field, c.write));
    EXPECT_EQ(Read(c.form, c.field), c.read);
    EXPECT_EQ(PageValue(c.probeForm, c.probeField), c.probe);
  }
}

TEST_F(FormFields, ListsFormNamesAndFieldNames) {
  struct Case {
    const char* page;
    const char* formName;  // null: ListFormNames of the document
    NameList lines;
  };
  // Inputs, selects and text areas are listed by name, other elements by id. So the input that has
  // only an id gives an empty line, the button named "bn" gives "b1", and the last button, with
  // neither, gives an empty line again.
  const NameList firstA{"one", "", "fs1", "b1", "s1", "t1", "o1", "r", "r", ""};
  // A null form name asks for the document's forms, while "" is a real name and finds the unnamed
  // form. Of two forms with the same name the first is listed. A name that matches none, also by
  // case as with "A", lists the last form, here "second-a".
  const std::vector<Case> cases{
      {"/noforms.html", nullptr, {}},
      {"/noforms.html", "a", {}},
      {"/three.html", nullptr, {"a", "", "a"}},
      {"/three.html", "a", firstA},
      {"/three.html", "", {"mid"}},
      {"/three.html", "nobody", {"second-a"}},
      {"/three.html", "A", {"second-a"}},
      {"/agenticod.html", "codfiscalForm", {"cod", "captcha", ""}},
      {"/agenticod.html", "searchForm", {"q"}},
      {"/page.xhtml", nullptr, {"zero", "one"}},
      {"/page.xhtml", "one", {"t-id"}},
      {"/shadow.html", nullptr, {"forms", "codfiscalForm"}},
      {"/shadow.html",
       "codfiscalForm",
       {"submit", "item", "length", "name", "elements", "namedItem"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + (c.formName ? c.formName : "(forms)"));
    Load(c.page);
    const NameList lines =
        c.formName ? form_->ListFormFieldNames(c.formName)
                   : ListFormNames(dom::As<dom::Document>(form_->WebBrowser1.Document()));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(FormFields, SubmitPostsTheValuesAndTheStateWaitsForTheAnswer) {
  // Holds characters with a meaning in a URL-encoded body, in script or in markup. Left unescaped,
  // the "&" would split the value in two and the "+" would come back as a space, so an equal map
  // after decoding shows that each crossed as itself.
  const std::string cod = "RO ăș ț \"dq\" 'sq' & = + % \\ </script>";
  form_->WriteFieldValue(1, "cod", cod);
  form_->WriteFieldValue(1, "captcha", "Ab3");
  form_->SubmitForm(1);
  // The answer may have come whole while the submission's call waited; the old page is never
  // complete after the call.
  if (form_->WebBrowser1.ReadyState() == 4) {
    EXPECT_EQ(DocumentUrl(), dom::ToWide(server_.Url("/answer.html")));
  }
  ASSERT_TRUE(ui::PumpUntil([&] { return form_->WebBrowser1.ReadyState() == 4; },
                            std::chrono::milliseconds(10000)));
  EXPECT_EQ(DocumentUrl(), dom::ToWide(server_.Url("/answer.html")));
  ASSERT_EQ(server_.Posts().size(), 1u);
  EXPECT_EQ(server_.Posts()[0].path, "/answer.html");
  const auto posted = DecodeForm(server_.Posts()[0].body);
  // Compares the whole map, so an extra field in the body fails the test just as a missing one
  // does.
  EXPECT_EQ(posted, (std::map<std::string, std::string>{{"cod", cod}, {"captcha", "Ab3"}}));
}

// While the answer is outstanding the old, complete document must not make the state 4.
TEST_F(FormFields, StateStaysBelowCompleteWhileTheAnswerIsOutstanding) {
  Load("/stallform.html");
  form_->SubmitForm(1);
  // The first sample is taken before the main loop is pumped again, when the old document is most
  // likely to be mistaken for the answer.
  std::vector<int> states{form_->WebBrowser1.ReadyState()};
  ASSERT_TRUE(ui::PumpUntil(
      [&] {
        // Sampling inside the condition gives one state for each time it is checked, including the
        // check that first sees the post. The answer is held back, so a 4 among them could only
        // come from the old page.
        states.push_back(form_->WebBrowser1.ReadyState());
        return !server_.Posts().empty();
      },
      std::chrono::milliseconds(10000)));
  for (int state : states) EXPECT_LT(state, 4);
  EXPECT_EQ(server_.Posts()[0].path, "/stall.html");
}

TEST_F(FormFields, SubmitOfAMissingFormDoesNothing) {
  for (const char* page : {"/single.html", "/noforms.html"}) {
    SCOPED_TRACE(page);
    Load(page);
    // The state and address are checked straight after this call, and the server must have no post
    // at the end; a submission of the wrong form would disturb at least one of these.
    ASSERT_NO_THROW(form_->SubmitForm(1));
    EXPECT_EQ(form_->WebBrowser1.ReadyState(), 4);
    EXPECT_EQ(DocumentUrl(), dom::ToWide(server_.Url(page)));
  }
  EXPECT_TRUE(server_.Posts().empty());
}

// In a page's script a field named "submit" hides the form's own submit function, and "elements"
// or "item" hide the ways to reach its fields. Each field gets a value of its own, so a mix-up
// between them shows both when read back and in the posted body.
TEST_F(FormFields, AFormWhoseFieldsShadowItsMembersIsWrittenAndSubmitted) {
  Load("/shadow.html");
  const std::vector<std::string> names{"submit", "item", "length", "name", "elements", "namedItem"};
  std::map<std::string, std::string> expected;
  for (const auto& name : names) {
    form_->WriteFieldValue(1, name, "v-" + name);
    EXPECT_EQ(Read(1, name), "v-" + name);
    expected[name] = "v-" + name;
  }
  form_->SubmitForm(1);
  // The answer may have come whole while the submission's call waited; the old page is never
  // complete after the call.
  if (form_->WebBrowser1.ReadyState() == 4) {
    EXPECT_EQ(DocumentUrl(), dom::ToWide(server_.Url("/answer.html")));
  }
  ASSERT_TRUE(WaitComplete());
  EXPECT_EQ(DocumentUrl(), dom::ToWide(server_.Url("/answer.html")));
  ASSERT_EQ(server_.Posts().size(), 1u);
  EXPECT_EQ(DecodeForm(server_.Posts()[0].body), expected);
}

// HTML's own value rules: a text input drops line breaks, a text area makes each one an LF.
std::string InputRule(const std::string& value) {
  // "line1\r\nline2\nline3\rline4" becomes "line1line2line3line4".
  std::string out;
  for (char ch : value)
    if (ch != '\r' && ch != '\n') out += ch;
  return out;
}

// "line1\r\nline2\nline3\rline4" becomes four lines joined by single LFs.
std::string TextAreaRule(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\r') {
      out += value[i];
    } else {
      out += '\n';
      // Skips the LF of a CR LF pair, which would otherwise count as a second break. The bound
      // lets a CR at the very end of the value stand alone.
      if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
    }
  }
  return out;
}

TEST_F(FormFields, ValuesCrossLiterallyAndNeverRun) {
  Load("/literal.html");
  const std::vector<std::string> values{
      "\"double\" 'single' `back`",
      "back\\slash \\' \\\" \\n \\u0041",
      "</script><script>window.hit=1</script>",
      "');window.hit=1;//",
      "\");window.hit=1;//",
      "'+(window.hit=1)+'",
      "${window.hit=1}",
      "<img src=x onerror=\"window.hit=1\">",
      "');document.body.appendChild(document.createElement('b'));//",
      "line1\r\nline2\nline3\rline4",
      "ăîșțâ ĂÎȘȚÂ",
      "😀 \u2028 \u2029",
      "  spaced\t ",
      "",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    form_->WriteFieldValue(1, "in", value);
    form_->WriteFieldValue(1, "area", value);
    EXPECT_EQ(Read(1, "in"), InputRule(value));
    EXPECT_EQ(Read(1, "area"), TextAreaRule(value));
    // Nothing resets the flag while this page is shown, so a script that runs late, such as an
    // image's error handler, is still caught at a later value.
    EXPECT_EQ(Read(1, "flag"), "clean");
  }
}

// The detector of the test above does see a page script or a tree change.
TEST_F(FormFields, TheRunDetectorSeesWhatThePageDoes) {
  for (const char* page : {"/control-script.html", "/control-tree.html"}) {
    SCOPED_TRACE(page);
    Load(page);
    EXPECT_EQ(Read(1, "flag"), "hit");
  }
}

// With no document at all the operations answer as for a page without forms.
class FormFieldsWithoutDocument : public FormOnFixtures {
 protected:
  // Derives from FormOnFixtures directly, so neither the routes nor the closing message check of
  // FormFields apply; the test looks at messages_ itself.
  void SetUp() override { StartFormWithoutDocument(); }
};

TEST_F(FormFieldsWithoutDocument, FindNothingAndListNothing) {
  EXPECT_EQ(form_->GetFormByIndex(0, nullptr), nullptr);
  std::string value = "untouched";
  EXPECT_NO_THROW(form_->WriteFieldValue(1, "cod", "x"));
  form_->ReadFieldValue(1, "cod", value);
  EXPECT_EQ(value, "untouched");
  EXPECT_NO_THROW(form_->SubmitForm(1));
  EXPECT_TRUE(form_->ListFormFieldNames("codfiscalForm").empty());
  EXPECT_TRUE(ListFormNames(nullptr).empty());
  EXPECT_TRUE(messages_.empty());
  // Only the start-up wait reported that the page did not come.
  ASSERT_EQ(startupMessages_.size(), 1u);
  // Looks only for the words shared by a load that failed and one that ran out of time; the rest
  // of the text depends on the address and the cause.
  EXPECT_NE(startupMessages_[0].text.find("did not load"), std::string::npos);
}

}  // namespace
