// Every setting of the environment in one table: its variable, where its value goes (and so its
// default, which is the Settings member's), the range of its value, and its block of --help.
// ReadSettings reads by it and --help is written from it; a test holds the manual page's
// ENVIRONMENT and the user's guide's table to it. A new setting is a row here and its use.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Settings.h"
#include "l10n/Translate.h"

struct SettingSpec {
  const char* name;
  // Where a time in milliseconds goes; null for the others (the site's two are addresses).
  std::chrono::milliseconds Settings::*time;
  // A time's range: timers and waits count in 32-bit milliseconds.
  std::int64_t minimum, maximum;
  // Its block of --help, a catalog message; "%s" takes the default.
  const char* help;
  // Where a number of megabytes goes, with minimum and maximum as its range.
  unsigned Settings::*megabytes = nullptr;
};

inline constexpr std::int64_t kMostMilliseconds = std::numeric_limits<std::int32_t>::max();

// In the order --help, the manual page and the user's guide list them.
inline const std::vector<SettingSpec>& SettingsTable() {
  static const std::vector<SettingSpec> table = {
      {"PELVORIK_SITE", nullptr, 0, 0,
       N_("  PELVORIK_SITE       the lookup site, http(s)://HOST[:PORT][/PREFIX]\n"
          "                      (default %s)\n")},
      {"PELVORIK_HOST", nullptr, 0, 0,
       N_("  PELVORIK_HOST       older form: the site is http://HOST[:PORT];\n"
          "                      PELVORIK_SITE wins when both are set\n")},
      {"PELVORIK_LOAD_TIMEOUT_MS", &Settings::loadTimeout, 1, kMostMilliseconds,
       N_("  PELVORIK_LOAD_TIMEOUT_MS\n"
          "                      wait for the lookup page to become interactive, in\n"
          "                      milliseconds (default %s)\n")},
      {"PELVORIK_SUBMIT_TIMEOUT_MS", &Settings::submitTimeout, 1, kMostMilliseconds,
       N_("  PELVORIK_SUBMIT_TIMEOUT_MS\n"
          "                      wait for the answer page after a submission\n"
          "                      (default %s)\n")},
      {"PELVORIK_SCRIPT_TIMEOUT_MS", &Settings::scriptTimeout, 1, kMostMilliseconds,
       N_("  PELVORIK_SCRIPT_TIMEOUT_MS\n"
          "                      limit of any single call into the page (default %s)\n")},
      {"PELVORIK_DOWNLOAD_TIMEOUT_MS", &Settings::downloadTimeout, 1, kMostMilliseconds,
       N_("  PELVORIK_DOWNLOAD_TIMEOUT_MS\n"
          "                      limit of the direct captcha download (default %s)\n")},
      {"PELVORIK_CAPTCHA_SETTLE_MS", &Settings::captchaSettle, 0, kMostMilliseconds,
       N_("  PELVORIK_CAPTCHA_SETTLE_MS\n"
          "                      wait before the captcha is cut (default %s);\n"
          "                      0: as soon as the page and its captcha picture are in\n")},
      {"PELVORIK_RESULT_SETTLE_MS", &Settings::resultSettle, 0, kMostMilliseconds,
       N_("  PELVORIK_RESULT_SETTLE_MS\n"
          "                      wait before the result is cut (default %s);\n"
          "                      0: as soon as the answer page is in\n")},
      {"PELVORIK_PAGE_MEMORY_MB", nullptr, 128, 1024 * 1024,
       N_("  PELVORIK_PAGE_MEMORY_MB\n"
          "                      memory the page may take, in megabytes, before it\n"
          "                      is ended (default %s)\n"),
       &Settings::pageMemoryMb},
  };
  return table;
}

// A setting's default as --help and the guide write it: milliseconds, megabytes, the site's
// address, or nothing for the older site setting, which has none.
inline std::string DefaultText(const SettingSpec& spec) {
  const Settings defaults;
  if (spec.time) return std::to_string((defaults.*spec.time).count());
  if (spec.megabytes) return std::to_string(defaults.*spec.megabytes);
  return spec.name == std::string("PELVORIK_SITE") ? defaults.site : std::string();
}
