// The hidden diagnostic commands.
//
// When the browser holds no document, the commands answer as the form operations do: "show
// forms" lists no form (the memo is left empty), "read" appends the label alone, "write" and
// "Button6" change nothing.
#include "Main.h"

namespace {

constexpr std::uint32_t kExecDoDefault = 0;

const char* const kReadLabel = "Field : \"cod\", value:";

}  // namespace

void ShowFindDialog(dom::Browser& browser) {
  if (!browser.Document()) return;
  // The dialog is a convenience: a document without a command target, or any failure on the
  // way to it, is dropped without a message.
  try {
    std::shared_ptr<dom::CommandTarget> target;
    dom::QueryInterface(browser.Document(), target);
    if (target) target->Exec(dom::kBrowserCommandGroup, dom::kFindCommand, kExecDoDefault);
  } catch (...) {
  }
}

void TMainForm::Button1Click() { ShowFindDialog(WebBrowser1); }

void TMainForm::Button2Click() {
  const NameList names = ListFormNames(dom::As<dom::Document>(WebBrowser1.Document()));
  Memo1.SetLines(names);
}

void TMainForm::Button3Click() {
  std::string value;
  const LookupPage& page = settings_.lookupPage;
  ReadFieldValue(page.formIndex, page.captchaField, value);
  Memo1.Append(kReadLabel + value);
}

void TMainForm::Button4Click() {
  const LookupPage& page = settings_.lookupPage;
  WriteFieldValue(page.formIndex, page.codeField, CIF.get_text());
  WriteFieldValue(page.formIndex, page.captchaField, kaptcha.get_text());
}

void TMainForm::Button6Click() {
  const NameList names = ListFormFieldNames(settings_.lookupPage.diagnosticFormName);
  auto lines = Memo1.Lines();
  lines.insert(lines.end(), names.begin(), names.end());
  Memo1.SetLines(lines);
}
