// The program's settings as one value: read from the environment once, at start, and handed
// down; nothing else reads the environment. Tests build it directly.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "LookupPage.h"

// A setting that cannot be used; the message names the variable and what is wrong.
class SettingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultSite = "https://mfinante.gov.ro/apps";

struct Settings {
  // The site as a base address: http or https, host, optional port and path prefix. It is
  // checked where it is first used; `siteVariable` names where it came from in errors.
  std::string site = kDefaultSite;
  std::string siteVariable = "PELVORIK_SITE";

  std::chrono::milliseconds loadTimeout{30000};      // a page becoming interactive
  std::chrono::milliseconds submitTimeout{30000};    // the answer page after submitting
  std::chrono::milliseconds scriptTimeout{10000};    // any single call into the page
  std::chrono::milliseconds downloadTimeout{15000};  // the direct captcha download
  // Settle times before the captcha step (Timer2) and the result step (Timer1); 0 runs the
  // step as soon as its page is ready.
  std::chrono::milliseconds captchaSettle{2000};
  std::chrono::milliseconds resultSettle{2000};
  // What the page's process may hold, in MiB; a page that takes more is ended.
  unsigned pageMemoryMb = 1024;

  // The lookup page under the site: its address, form, fields and cuts.
  LookupPage lookupPage;

  // Why a value of the environment could not be taken (naming its variable); empty when all
  // could. The value keeps its default meanwhile.
  std::string fault;

  // Throws SettingError for the first setting that cannot be used.
  void Check() const;
  // SITE + the lookup page's path and query; throws SettingError when the site is unusable.
  std::u16string LookupPageUrl() const;
  // The site's origin: its scheme, host and port, as a browser writes an origin
  // ("https://mfinante.gov.ro"); throws SettingError when the site is unusable.
  std::string SiteOrigin() const;
  // SITE + "/" + the captcha picture's file name; throws SettingError when the site is unusable.
  std::string CaptchaImageUrl() const;
};

// Reads every setting through `variable` (null or empty: not set). PELVORIK_SITE wins over the
// older PELVORIK_HOST, which means http://HOST. Never throws: faults wait for Check.
Settings ReadSettings(const std::function<const char*(const char*)>& variable);

// ReadSettings on the process's environment.
Settings SettingsFromEnvironment();

// The site's base address with its numbers as the browser writes them (the port plainly and left
// out when it is the scheme's own, an IPv6 address in its short form), without its tolerated
// trailing slash; throws
// SettingError, naming `variable`, when `site` is no http or https address of a host with
// optional port and path.
std::string CheckedSite(const std::string& site, const std::string& variable);
