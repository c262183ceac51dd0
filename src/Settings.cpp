#include "Settings.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "SettingsTable.h"
#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "own/GLib.h"

namespace {

[[noreturn]] void Reject(const std::string& variable, const std::string& what) {
  throw SettingError(l10n::Format(_("%s cannot be used: %s."), {variable, what}));
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// An IPv6 address as the browser writes it: pieces in lower-case hexadecimal without leading
// zeros, the first longest run of two or more zero pieces written as "::".
std::string WrittenIpv6(const unsigned char (&bytes)[16]) {
  int pieces[8];
  for (int i = 0; i < 8; ++i) pieces[i] = bytes[2 * i] << 8 | bytes[2 * i + 1];
  int compress = -1, longest = 1;
  for (int i = 0; i < 8;) {
    int end = i;
    while (end < 8 && pieces[end] == 0) ++end;
    if (end - i > longest) compress = i, longest = end - i;
    i = end == i ? i + 1 : end;
  }
  std::string out;
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      out += i == 0 ? "::" : ":";
      i += longest - 1;
      continue;
    }
    char piece[8];
    std::snprintf(piece, sizeof piece, "%x", pieces[i]);
    out += piece;
    if (i != 7) out += ':';
  }
  return out;
}

// A host whose last label is a number is an IPv4 address to the browser, which writes it as four
// decimal numbers; only that form is taken as it is.
bool EndsInNumber(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  const std::string_view last = host.substr(host.rfind('.') + 1);
  if (last.empty()) return false;
  if (last.starts_with("0x") || last.starts_with("0X"))
    return std::all_of(last.begin() + 2, last.end(), IsHex);
  return std::all_of(last.begin(), last.end(), IsDigit);
}

bool IsWrittenIpv4(std::string_view host) {
  int parts = 0;
  for (std::size_t start = 0; start <= host.size(); ++parts) {
    const std::size_t end = std::min(host.find('.', start), host.size());
    const std::string_view part = host.substr(start, end - start);
    guint64 value = 0;
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0') ||
        !g_ascii_string_to_unsigned(std::string(part).c_str(), 10, 0, 255, &value, nullptr))
      return false;
    start = end + 1;
  }
  return parts == 4;
}

// The host as the browser writes it.
std::string CheckedHost(std::string_view host, const std::string& variable) {
  if (host.empty()) Reject(variable, _("it names no host"));
  if (host.front() == '[') {
    // An IPv6 literal.
    if (host.size() < 3 || host.back() != ']') Reject(variable, _("its host is not a valid name"));
    const std::string address(host.substr(1, host.size() - 2));
    unsigned char bytes[16];
    for (char c : address)
      if (!IsHex(c) && c != ':' && c != '.') Reject(variable, _("its host is not a valid name"));
    if (inet_pton(AF_INET6, address.c_str(), bytes) != 1)
      Reject(variable, _("its host is not a valid IPv6 address"));
    std::string written = "[";
    return written.append(WrittenIpv6(bytes)).append("]");
  }
  for (char c : host)
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_')
      Reject(variable, _("its host is not a valid name"));
  if (EndsInNumber(host) && !IsWrittenIpv4(host))
    Reject(variable, _("its host must be a name, or an IPv4 address as four numbers (127.0.0.1)"));
  return std::string(host);
}

// The port's number; at most five digits, as a port is written, however many are leading zeros.
guint64 CheckPort(std::string_view port, const std::string& variable) {
  guint64 value = 0;
  if (port.size() > 5 ||
      !g_ascii_string_to_unsigned(std::string(port).c_str(), 10, 1, 65535, &value, nullptr))
    Reject(variable, _("its port must be a number from 1 to 65535"));
  return value;
}

// The browser rewrites dot segments and backslashes and escapes a few characters, so an address
// holding them would never equal the loaded page's address.
void CheckPath(std::string_view path, const std::string& variable) {
  for (char c : path)
    if (c == '\\' || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
        c == '^' || c == '|')
      Reject(variable,
             l10n::Format(_("its path must not hold the character %s"), {std::string(1, c)}));
  for (std::size_t i = path.find('%'); i != std::string_view::npos; i = path.find('%', i + 1))
    if (i + 2 >= path.size() || !IsHex(path[i + 1]) || !IsHex(path[i + 2]))
      // xgettext:no-c-format
      Reject(variable, _("its path must use % only in escapes such as %20"));
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    for (std::string_view dots : {".", "..", "%2e", "%2e%2e", ".%2e", "%2e."})
      if (EqualsIgnoringCase(segment, dots))
        Reject(variable, _("its path must not hold . or .. segments"));
    start = end + 1;
  }
}

// A whole number from `minimum` to `maximum`; nothing when the variable is unset or empty, and
// `fault` (the first only) worded by `range` when it is no such number.
std::optional<guint64> ReadWhole(const std::function<const char*(const char*)>& variable,
                                 const char* name, std::int64_t minimum, std::int64_t maximum,
                                 const std::function<std::string()>& range, std::string& fault) {
  const char* value = variable(name);
  if (!value || !*value) return std::nullopt;
  guint64 parsed = 0;
  if (g_ascii_string_to_unsigned(value, 10, static_cast<guint64>(minimum),
                                 static_cast<guint64>(maximum), &parsed, nullptr))
    return parsed;
  if (fault.empty()) fault = l10n::Format(_("%s cannot be used: %s."), {name, range()});
  return std::nullopt;
}

// A whole number of milliseconds from `minimum` (0 or 1) to the largest 32-bit value.
std::chrono::milliseconds ReadMilliseconds(const std::function<const char*(const char*)>& variable,
                                           const char* name, std::chrono::milliseconds fallback,
                                           std::int64_t minimum, std::int64_t maximum,
                                           std::string& fault) {
  const auto parsed = ReadWhole(
      variable, name, minimum, maximum,
      [&] {
        return l10n::Format(
            minimum > 0 ? _("it must be a positive whole number of milliseconds, at most %s")
                        : _("it must be a whole number of milliseconds from 0 to %s"),
            {std::to_string(maximum)});
      },
      fault);
  return parsed ? std::chrono::milliseconds(*parsed) : fallback;
}

// Megabytes of memory, from `minimum` to `maximum`.
unsigned ReadMegabytes(const std::function<const char*(const char*)>& variable, const char* name,
                       unsigned fallback, std::int64_t minimum, std::int64_t maximum,
                       std::string& fault) {
  const auto parsed = ReadWhole(
      variable, name, minimum, maximum,
      [&] {
        return l10n::Format(_("it must be a whole number of megabytes from %s to %s"),
                            {std::to_string(minimum), std::to_string(maximum)});
      },
      fault);
  return parsed ? static_cast<unsigned>(*parsed) : fallback;
}

}  // namespace

// Written by hand rather than with GUri, which rewrites `..`, `%2E` and international host
// names and accepts spaces and user names, where such an address must be refused.
std::string CheckedSite(const std::string& site, const std::string& variable) {
  for (unsigned char c : site) {
    if (c <= 0x20 || c == 0x7F)
      Reject(variable, _("it must not hold spaces or control characters"));
    if (c >= 0x80)
      Reject(variable, _("it must be plain ASCII (an international host name in its xn-- form)"));
  }
  const std::size_t colon = site.find("://");
  if (colon == std::string::npos) Reject(variable, _("it must start with http:// or https://"));
  const std::string_view scheme(site.data(), colon);
  if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https"))
    Reject(variable, _("its scheme must be http or https"));
  if (site.find_first_of("?#") != std::string::npos)
    Reject(variable, _("it must not hold a query (?) or a fragment (#)"));

  const std::string_view rest = std::string_view(site).substr(colon + 3);
  const std::size_t slash = std::min(rest.find('/'), rest.size());
  const std::string_view authority = rest.substr(0, slash);
  if (authority.find('@') != std::string_view::npos)
    Reject(variable, _("it must not hold a user name or password"));
  // The port's colon is the last one outside an IPv6 literal's brackets.
  const std::size_t portColon = authority.rfind(':');
  const bool hasPort = portColon != std::string_view::npos &&
                       authority.find(']', portColon) == std::string_view::npos;
  const std::string host =
      CheckedHost(hasPort ? authority.substr(0, portColon) : authority, variable);
  const guint64 port = hasPort ? CheckPort(authority.substr(portColon + 1), variable) : 0;

  std::string_view path = rest.substr(slash);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // One slash at the end is tolerated; a second would leave the address ending in one.
  if (!path.empty() && path.back() == '/') Reject(variable, _("its path must not end in //"));
  CheckPath(path, variable);
  // The address with its numbers as the browser writes them, so that the page it loads is known
  // by it: the port plainly, and left out when it is the scheme's own. Letter case stays as
  // written: an address differing from the page's in case is another page's.
  std::string formed(scheme);
  formed.append("://").append(host);
  if (hasPort && port != (EqualsIgnoringCase(scheme, "https") ? 443 : 80))
    formed.append(":").append(std::to_string(port));
  return formed.append(path);
}

void Settings::Check() const {
  if (!fault.empty()) throw SettingError(fault);
  CheckedSite(site, siteVariable);
}

std::u16string Settings::LookupPageUrl() const {
  return dom::ToWide(CheckedSite(site, siteVariable) + lookupPage.path);
}

std::string Settings::SiteOrigin() const {
  const std::string checked = CheckedSite(site, siteVariable);
  const std::size_t authority = checked.find("://") + 3;
  std::string origin = checked.substr(0, checked.find('/', authority));
  // Scheme and host are the same in any case, and the browser writes them in lower case.
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

std::string Settings::CaptchaImageUrl() const {
  return CheckedSite(site, siteVariable) + "/" + lookupPage.captchaFileName;
}

Settings ReadSettings(const std::function<const char*(const char*)>& variable) {
  Settings settings;
  const char* site = variable("PELVORIK_SITE");
  const char* host = variable("PELVORIK_HOST");
  if (site && *site) {
    settings.site = site;
  } else if (host && *host) {
    settings.siteVariable = "PELVORIK_HOST";
    settings.site = std::string("http://") + host;
    // The older setting names a host and port only; anything more would silently become
    // part of the address.
    if (std::string_view(host).find('/') != std::string_view::npos)
      settings.fault = l10n::Format(
          _("%s cannot be used: %s."),
          {"PELVORIK_HOST", _("it names a host with an optional port, no scheme or path "
                              "(PELVORIK_SITE takes a whole address)")});
  }
  for (const SettingSpec& spec : SettingsTable()) {
    if (spec.time)
      settings.*spec.time = ReadMilliseconds(variable, spec.name, settings.*spec.time, spec.minimum,
                                             spec.maximum, settings.fault);
    if (spec.megabytes)
      settings.*spec.megabytes = ReadMegabytes(variable, spec.name, settings.*spec.megabytes,
                                               spec.minimum, spec.maximum, settings.fault);
  }
  return settings;
}

Settings SettingsFromEnvironment() {
  return ReadSettings([](const char* name) { return std::getenv(name); });
}
