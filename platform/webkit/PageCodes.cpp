#include "webkit/PageCodes.h"

#include "l10n/Translate.h"

namespace webkit {

const std::vector<PageCode>& RefusalCodes() {
  static const std::vector<PageCode> codes = {
      {"page-changed", N_("The page has changed.")},
      {"element-gone", N_("The page element is no longer available.")},
      {"several-named", N_("The form holds several elements named \"%s\".")},
      {"unknown-operation", N_("Unknown page operation.")},
      // The engine's own words, as the page's script got them.
      {"engine-refused", N_("The page refused the operation: %s")},
  };
  return codes;
}

const std::vector<PageCode>& SubmissionCauses() {
  static const std::vector<PageCode> causes = {
      {"form-gone", N_("the form is no longer in the page")},
      {"dialog-form", N_("the form only closes a dialog")},
      {"other-window", N_("it is meant for another window or frame")},
      {"script-address", N_("its address is a script")},
  };
  return causes;
}

namespace {

const PageCode* Find(const std::vector<PageCode>& table, const std::string& code) {
  for (const PageCode& entry : table)
    if (code == entry.code) return &entry;
  return nullptr;
}

}  // namespace

std::string WordRefusal(const std::string& code, const std::string& detail) {
  if (const PageCode* entry = Find(RefusalCodes(), code))
    return l10n::Format(_(entry->wording), {detail});
  return l10n::Format(_("The page refused the operation: %s"), {code});
}

std::string WordCause(const std::string& code) {
  if (const PageCode* entry = Find(SubmissionCauses(), code)) return _(entry->wording);
  return code;
}

}  // namespace webkit
