#include "l10n/Translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdio>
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

std::string Format(const char* message, std::initializer_list<std::string> values) {
  const std::string* given = values.begin();
  const std::size_t count = values.size();
  std::string text;
  std::size_t next = 0;
  for (const char* p = message; *p; ++p) {
    if (*p != '%') {
      text += *p;
      continue;
    }
    if (p[1] == '%') {
      text += '%';
      ++p;
      continue;
    }
    std::size_t index = next;
    const char* spec = p + 1;
    if (spec[0] >= '1' && spec[0] <= '9' && spec[1] == '$') {
      index = static_cast<std::size_t>(spec[0] - '1');
      spec += 2;
    }
    if (*spec != 's') {
      // Not a place for a value: kept as written.
      text += '%';
      continue;
    }
    if (index < count) text += given[index];
    next = index + 1;
    p = spec;
  }
  return text;
}

std::string Seconds(std::chrono::milliseconds limit) {
  char number[48];
  const long long ms = limit.count();
  if (ms % 1000 == 0)
    std::snprintf(number, sizeof number, "%lld", ms / 1000);
  else if (ms % 100 == 0)
    std::snprintf(number, sizeof number, "%.1f", ms / 1000.0);
  else
    std::snprintf(number, sizeof number, "%.3g", ms / 1000.0);
  // A fraction takes the form of a few, in English as in Romanian.
  const unsigned long count = ms % 1000 == 0 ? static_cast<unsigned long>(ms / 1000) : 2;
  return Format(TranslatePlural("%s second", "%s seconds", count), {number});
}

}  // namespace l10n
