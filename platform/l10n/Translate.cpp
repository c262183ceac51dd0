#include "l10n/Translate.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace l10n {
namespace {
constexpr const char* kDomain = "pelvorik";
}

void Init(const std::string& localeDir) {
  std::setlocale(LC_ALL, "");
  std::error_code error;
  const bool beside = !localeDir.empty() && std::filesystem::is_directory(localeDir, error);
  bindtextdomain(kDomain, beside ? localeDir.c_str() : PELVORIK_INSTALLED_LOCALEDIR);
  // The toolkit takes UTF-8 whatever the locale's own character set.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Translate(const char* message) { return dgettext(kDomain, message); }

const char* TranslatePlural(const char* one, const char* many, unsigned long count) {
  return dngettext(kDomain, one, many, count);
}

}  // namespace l10n
