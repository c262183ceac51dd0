#include "CommandLine.h"

#include <string_view>

#include "Settings.h"
#include "Version.h"

namespace cli {
namespace {

constexpr std::string_view kUsage = "Usage: pelvorik [--json] [FISCAL-CODE]\n";

// A pasted option may hold control characters; they must not reach the terminal as such.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return shown;
}

}  // namespace

std::string HelpText() {
  const Settings defaults;
  const auto ms = [](std::chrono::milliseconds limit) { return std::to_string(limit.count()); };
  return std::string(kUsage) +
         "       pelvorik --help | --version\n"
         "\n"
         "Checks a Romanian fiscal code (CIF) on the lookup page of the Ministry of\n"
         "Public Finance. The window shows the page's captcha; type it and press\n"
         "Verifica, and the answer for the code appears below. Without a captcha on the\n"
         "page the code is submitted by itself. Nothing is written to disk, and\n"
         "nothing to standard output without --json.\n"
         "\n"
         "Without FISCAL-CODE (as from the desktop's menu) the window opens with the\n"
         "cursor in its empty CIF field: type the code there, then the captcha, and\n"
         "press Verifica or Enter. Nothing is submitted by itself then.\n"
         "\n"
         "Options:\n"
         "  --json     for each outcome of a submission, write one line of JSON to\n"
         "             standard output: {\"cif\", \"outcome\" (result, captcha-again or\n"
         "             failed), \"url\", \"title\", \"fields\" [{\"label\", \"value\"}],\n"
         "             \"text\"}, or {\"cif\", \"outcome\": \"failed\", \"message\"}\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n"
         "\n"
         "Settings (environment variables):\n"
         "  PELVORIK_SITE       the lookup site, http(s)://HOST[:PORT][/PREFIX]\n"
         "                      (default " +
         defaults.site +
         ")\n"
         "  PELVORIK_HOST       older form: the site is http://HOST[:PORT];\n"
         "                      PELVORIK_SITE wins when both are set\n"
         "  PELVORIK_LOAD_TIMEOUT_MS\n"
         "                      wait for the lookup page to become interactive, in\n"
         "                      milliseconds (default " +
         ms(defaults.loadTimeout) +
         ")\n"
         "  PELVORIK_SUBMIT_TIMEOUT_MS\n"
         "                      wait for the answer page after a submission\n"
         "                      (default " +
         ms(defaults.submitTimeout) +
         ")\n"
         "  PELVORIK_SCRIPT_TIMEOUT_MS\n"
         "                      limit of any single call into the page (default " +
         ms(defaults.scriptTimeout) +
         ")\n"
         "  PELVORIK_DOWNLOAD_TIMEOUT_MS\n"
         "                      limit of the direct captcha download (default " +
         ms(defaults.downloadTimeout) +
         ")\n"
         "  PELVORIK_CAPTCHA_SETTLE_MS\n"
         "                      wait before the captcha is cut (default " +
         ms(defaults.captchaSettle) +
         ");\n"
         "                      0: as soon as the page and its captcha picture are in\n"
         "  PELVORIK_RESULT_SETTLE_MS\n"
         "                      wait before the result is cut (default " +
         ms(defaults.resultSettle) +
         ");\n"
         "                      0: as soon as the answer page is in\n"
         "\n"
         "Exit status:\n"
         "  0  the window was closed, or --help or --version was given\n"
         "  1  the display could not be opened\n"
         "  2  the command line holds an unknown option\n";
}

std::string VersionText() { return "pelvorik (Tarvendo) " PELVORIK_VERSION "\n"; }

Outcome ReadCommandLine(int argc, const char* const* argv) {
  Outcome outcome;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.empty() || arg[0] != '-') {
      outcome.fiscalCode = std::string(arg);
      break;
    }
    if (arg == "--json") {
      outcome.json = true;
      continue;
    }
    if (arg == "--help") {
      outcome.out = HelpText();
    } else if (arg == "--version") {
      outcome.out = VersionText();
    } else {
      outcome.status = 2;
      outcome.err = "pelvorik: unknown option '" + Printable(arg) +
                    "'\nTry 'pelvorik --help' for more information.\n";
    }
    outcome.fiscalCode.reset();
    outcome.json = false;
    return outcome;
  }
  outcome.run = true;
  return outcome;
}

}  // namespace cli
