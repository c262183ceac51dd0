// libFuzzer entry: the site check. An address it accepts must be the one the browser will
// report for the page, so that the lookup recognises its page: checking it again accepts it
// unchanged, a URI parser finds the same parts in it, and its port and any IP address are
// written as the browser writes them.
#include <arpa/inet.h>
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Settings.h"

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Escapes as the parser writes them: those of letters, digits and "-._~" as the characters,
// the others with capital digits.
std::string ParserEscapes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = i + 2 < text.size() ? g_ascii_xdigit_value(text[i + 1]) : -1;
    const int low = high >= 0 ? g_ascii_xdigit_value(text[i + 2]) : -1;
    if (text[i] != '%' || low < 0) {
      out += text[i];
      continue;
    }
    const char c = static_cast<char>(high * 16 + low);
    if (g_ascii_isalnum(c) || (c && std::strchr("-._~", c)))
      out += c;
    else
      out.append(1, '%')
          .append(1, g_ascii_toupper(text[i + 1]))
          .append(1, g_ascii_toupper(text[i + 2]));
    i += 2;
  }
  return out;
}

void CheckAccepted(const std::string& site) {
  // Checking the result again gives it back.
  Check(CheckedSite(site, "PELVORIK_SITE") == site);
  const std::string page = site + "/agenticod.html?pagina=domenii";
  GError* error = nullptr;
  GUri* uri = g_uri_parse(
      page.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS), &error);
  Check(uri != nullptr);
  // The parser rewrites escapes and the scheme's case, which the check leaves, so both are
  // compared as the parser writes them.
  char* again = g_uri_to_string(uri);
  std::string lowered = page;
  for (std::size_t i = 0; i < lowered.find(':'); ++i) lowered[i] = g_ascii_tolower(lowered[i]);
  Check(ParserEscapes(lowered) == ParserEscapes(again));
  g_free(again);
  const std::string scheme = g_uri_get_scheme(uri);
  std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  const int port = g_uri_get_port(uri);
  Check(g_uri_get_userinfo(uri) == nullptr);
  g_uri_unref(uri);
  // The browser writes the port as a plain number, left out when it is the scheme's own. It
  // writes scheme and host in lower case too, which the check leaves as written: an address
  // differing from the page's in case is another page's.
  Check(EqualIgnoringCase(site.substr(0, scheme.size()), scheme));
  // Addresses as the C library writes them, which the browser's form matches but for an IPv4
  // tail, which the browser writes in hexadecimal.
  unsigned char bytes[16];
  char written[INET6_ADDRSTRLEN];
  if (!host.empty() && host.front() == '[') {
    const std::string address = host.substr(1, host.size() - 2);
    Check(inet_pton(AF_INET6, address.c_str(), bytes) == 1);
    inet_ntop(AF_INET6, bytes, written, sizeof written);
    Check(address == written || std::string(written).find('.') != std::string::npos);
    for (char c : address) Check(!(c >= 'A' && c <= 'F'));
  } else if (inet_pton(AF_INET, host.c_str(), bytes) == 1) {
    inet_ntop(AF_INET, bytes, written, sizeof written);
    Check(host == written);
  } else {
    // A name: no label of digits alone at its end, which would make it an address.
    const std::string last = host.substr(host.rfind('.') + 1);
    Check(last.empty() || last.find_first_not_of("0123456789") != std::string::npos);
  }
  if (port != -1) {
    const std::string written = ":" + std::to_string(port);
    Check(site.find(written) != std::string::npos);
    Check(!(scheme == "http" && port == 80) && !(scheme == "https" && port == 443));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A setting comes from the environment, which holds no NUL.
  std::string site(reinterpret_cast<const char*>(data), size);
  site = site.substr(0, site.find('\0'));
  std::string accepted;
  try {
    accepted = CheckedSite(site, "PELVORIK_SITE");
  } catch (const SettingError&) {
    return 0;
  }
  CheckAccepted(accepted);
  return 0;
}
