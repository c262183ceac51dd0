// Finding, writing, reading, submitting and listing the forms of the browser's current page.
#include "Main.h"

std::shared_ptr<dom::FormElement> TMainForm::GetFormByIndex(std::int32_t,
                                                            const std::shared_ptr<dom::Document>&) {
  return nullptr;
}
void TMainForm::WriteFieldValue(std::int32_t, const std::string&, const std::string&) {}
void TMainForm::ReadFieldValue(std::int32_t, const std::string&, std::string&) {}
void TMainForm::SubmitForm(std::int32_t) {}
NameList TMainForm::ListFormFieldNames(const std::string&) { return {}; }
NameList ListFormNames(const std::shared_ptr<dom::Document>&) { return {}; }
