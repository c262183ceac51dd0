// Finding, writing, reading, submitting and listing the forms of the browser's current page.
//
// When the browser holds no document, every operation here answers as for a document without
// forms: no form is found, nothing is written, read or submitted, and the listings are empty.
// "No document" is an empty answer like "no form", not an error. A document without any form
// gives ListFormFieldNames an empty list for the same reason: there is no form to list.
#include "FormFields.h"

#include "dom/Strings.h"

namespace {

// Runs `act` on the element taken as the interface of the field kind that its tag names. The
// tag is read anew for each of the three tests (three reads whatever matched); at most one
// matches, and a tag in any other case than capitals matches none.
template <class Act>
void ForFieldKind(const std::shared_ptr<dom::Element>& element, Act act) {
  if (element->tagName() == u"INPUT") act(dom::As<dom::InputElement>(element));
  if (element->tagName() == u"SELECT") act(dom::As<dom::SelectElement>(element));
  if (element->tagName() == u"TEXTAREA") act(dom::As<dom::TextAreaElement>(element));
}

std::shared_ptr<dom::Document> CurrentDocument(dom::Browser& browser) {
  return dom::As<dom::Document>(browser.Document());
}

// The first form that bears `name`, else the document's last form; empty without forms. The
// count is read once and the document anew for each position.
std::shared_ptr<dom::FormElement> FormNamed(dom::Browser& browser, const std::u16string& name) {
  auto doc = CurrentDocument(browser);
  if (!doc) return nullptr;
  const std::int32_t n = dom::As<dom::ElementCollection>(doc->forms())->length();
  std::shared_ptr<dom::FormElement> form;
  for (std::int32_t i = 0; i < n; ++i) {
    form = GetFormByIndex(i, CurrentDocument(browser));
    if (form && form->name() == name) break;
  }
  return form;
}

}  // namespace

std::shared_ptr<dom::FormElement> GetFormByIndex(std::int32_t Index,
                                                 const std::shared_ptr<dom::Document>& Doc) {
  if (!Doc) return nullptr;
  auto forms = dom::As<dom::ElementCollection>(Doc->forms());
  return dom::As<dom::FormElement>(forms->item(Index));
}

void WriteFieldValue(dom::Browser& Browser, std::int32_t FormIndex, const std::string& FieldName,
                     const std::string& Value) {
  auto form = GetFormByIndex(FormIndex, CurrentDocument(Browser));
  if (!form) return;
  auto element = dom::As<dom::Element>(form->item(dom::ToWide(FieldName)));
  if (!element) return;
  const std::u16string wide = dom::ToWide(Value);
  ForFieldKind(element, [&](const auto& field) { field->setValue(wide); });
}

void ReadFieldValue(dom::Browser& Browser, std::int32_t FormIndex, const std::string& FieldName,
                    std::string& Value) {
  auto form = GetFormByIndex(FormIndex, CurrentDocument(Browser));
  if (!form) return;
  auto element = dom::As<dom::Element>(form->item(dom::ToWide(FieldName)));
  if (!element) return;
  ForFieldKind(element, [&](const auto& field) { Value = dom::ToAnsi(field->value()); });
}

void SubmitForm(dom::Browser& Browser, std::int32_t FormIndex) {
  auto form = GetFormByIndex(FormIndex, CurrentDocument(Browser));
  if (form) form->submit();
}

NameList ListFormNames(const std::shared_ptr<dom::Document>& Doc) {
  NameList names;
  if (!Doc) return names;
  auto forms = dom::As<dom::ElementCollection>(Doc->forms());
  const std::int32_t n = forms->length();
  for (std::int32_t i = 0; i < n; ++i) {
    // A form that the page removed since the count was read gives no line.
    if (auto form = dom::As<dom::FormElement>(forms->item(i)))
      names.push_back(dom::ToAnsi(form->name()));
  }
  return names;
}

NameList ListFormFieldNames(dom::Browser& Browser, const std::string& FormName) {
  NameList names;
  auto form = FormNamed(Browser, dom::ToWide(FormName));
  if (!form) return names;
  const std::int32_t m = form->length();
  for (std::int32_t j = 0; j < m; ++j) {
    auto element = dom::As<dom::Element>(form->item(j));
    if (!element) continue;
    std::string line = dom::ToAnsi(element->id());
    ForFieldKind(element, [&](const auto& field) { line = dom::ToAnsi(field->name()); });
    names.push_back(std::move(line));
  }
  return names;
}
