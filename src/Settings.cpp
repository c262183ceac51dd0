#include "Settings.h"

#include <cstdlib>

#include "dom/Strings.h"

namespace settings {
namespace {

std::string Text(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// A value that is not a positive number of milliseconds keeps the default.
std::chrono::milliseconds Millis(const char* name, long fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::chrono::milliseconds(fallback);
  char* end = nullptr;
  const long parsed = std::strtol(value, &end, 10);
  if (*end != '\0' || parsed <= 0) return std::chrono::milliseconds(fallback);
  return std::chrono::milliseconds(parsed);
}

}  // namespace

std::string Host() { return Text("PELVORIK_HOST", "www.mfinante.ro"); }

std::u16string LookupPageUrl() {
  return dom::ToWide("http://" + Host() + "/agenticod.html?pagina=domenii");
}

std::string CaptchaImageUrl() { return "http://" + Host() + "/kaptcha.jpg"; }

std::chrono::milliseconds LoadTimeout() { return Millis("PELVORIK_LOAD_TIMEOUT_MS", 30000); }
std::chrono::milliseconds SubmitTimeout() { return Millis("PELVORIK_SUBMIT_TIMEOUT_MS", 30000); }
std::chrono::milliseconds ScriptTimeout() { return Millis("PELVORIK_SCRIPT_TIMEOUT_MS", 10000); }
std::chrono::milliseconds DownloadTimeout() {
  return Millis("PELVORIK_DOWNLOAD_TIMEOUT_MS", 15000);
}

}  // namespace settings
