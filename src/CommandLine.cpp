/*
 * Turns the arguments into an Outcome: either a run of the window with its choices, or a text and
 * an exit status to end with at once. ReadCommandLine goes through the arguments once, left to
 * right; --json, --save-dir and --codes add to the Outcome and go on, while an option that answers
 * at once falls through to a shared exit that clears what was gathered. A list given together with
 * a single code shows only after the loop, so it is refused there. HelpText draws its settings
 * part from SettingsTable, so a setting added to that table appears in --help by itself.
 */
#include "CommandLine.h"

#include <string_view>

#include "SettingsTable.h"
#include "Version.h"
#include "l10n/Translate.h"

namespace cli {
namespace {

// A pasted option may hold control characters; they must not reach the terminal as such.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 could be negative, pass
    // for a control character and turn into '?'.
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return shown;
}

// The settings' blocks, in the table's order, each with its default.
std::string SettingsHelp() {
  std::string help;
  // Each text is translated before its default is filled in, so a translation stays valid when the
  // default changes.
  for (const SettingSpec& spec : SettingsTable())
    help += l10n::Format(_(spec.help), {DefaultText(spec)});
  return help;
}

}  // namespace

// The blocks that follow "Options" without a "\n" between them read as one list. The options
// described here are kept in step with ReadCommandLine by hand.
std::string HelpText() {
  // Each block is a message of its own, so that a translation keeps the layout of a terminal of
  // 80 columns block by block.
  return std::string(_("Usage: pelvorik [--json] [--save-dir DIR] [FISCAL-CODE]\n"
                       "       pelvorik [--json] [--save-dir DIR] --codes FILE\n"
                       "       pelvorik --help | --version\n")) +
         "\n" +
         _("Checks a Romanian fiscal code (CIF) on the lookup page of the Ministry of\n"
           "Public Finance. The window shows the page's captcha; type it and press\n"
           "Verifica, and the answer for the code appears below. Without a captcha on the\n"
           "page the code is submitted by itself. Nothing is written to disk unless a\n"
           "record is asked for (Ctrl+S, Ctrl+P, --save-dir), and nothing to standard\n"
           "output without --json.\n") +
         "\n" +
         _("Without FISCAL-CODE (as from the desktop's menu) the window opens with the\n"
           "cursor in its empty CIF field: type the code there, then the captcha, and\n"
           "press Verifica or Enter. Nothing is submitted by itself then.\n") +
         "\n" +
         _("Options:\n"
           "  --json     for each outcome of a submission, write one line of JSON to\n"
           "             standard output: {\"cif\", \"outcome\" (result, captcha-again or\n"
           "             failed), \"url\", \"title\", \"fields\" [{\"label\", \"value\"}],\n"
           "             \"text\"}, or {\"cif\", \"outcome\": \"failed\", \"message\"}\n"
           "  --codes FILE\n"
           "             check the codes of FILE (- for standard input) one after the\n"
           "             other: one code a line, or a line's first field up to a comma,\n"
           "             semicolon or tab; blank lines and lines starting with # are\n"
           "             skipped. Enter after an answer goes on, Ctrl+Page Down skips a\n"
           "             code; --json adds {\"cif\", \"outcome\": \"invalid\", \"message\"},\n"
           "             \"skipped\" and, for codes not reached, \"cancelled\" lines\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n") +
         _("  --save-dir DIR\n"
           "             save each result at once as a PDF record in the folder DIR, named\n"
           "             CIF_YYYY-MM-DD_HHMMSS.pdf (-2, -3 added to a name taken); the\n"
           "             --json line names the file (\"saved\") or says why none was\n"
           "             written (\"saved_error\")\n") +
         _("  --         end of the options: the next argument is the code, even one\n"
           "             that begins with '-'\n") +
         "\n" + _("Settings (environment variables):\n") + SettingsHelp() + "\n" +
         _("Exit status:\n"
           "  0  the window was closed, or --help or --version was given\n"
           "  1  the display could not be opened\n"
           "  2  the command line holds an unknown option, --save-dir without a folder,\n"
           "     or the list of --codes cannot be read or is refused\n");
}

// PELVORIK_VERSION must expand to a string literal, since the pieces are joined at compile time.
std::string VersionText() { return "pelvorik (Tarvendo) " PELVORIK_VERSION "\n"; }

// The first argument that settles the matter wins: "--help --bogus" prints the help with status 0,
// "--bogus --help" is refused with status 2. When an option is repeated, its last value holds.
Outcome ReadCommandLine(int argc, const char* const* argv) {
  Outcome outcome;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--" the next argument is the code, even one that begins with '-'.
    if (arg == "--") {
      // A "--" with nothing after it leaves the code unset, and the window still runs.
      if (i + 1 < argc) outcome.fiscalCode = std::string(argv[i + 1]);
      break;
    }
    // The test for empty comes first, so that arg[0] is not read from an empty argument; such an
    // argument counts as a code that was given.
    if (arg.empty() || arg[0] != '-') {
      outcome.fiscalCode = std::string(arg);
      break;
    }
    if (arg == "--json") {
      outcome.json = true;
      continue;
    }
    // "--save-dir DIR" or "--save-dir=DIR"; an empty folder is no folder.
    const bool saveDir = arg == "--save-dir" || arg.starts_with("--save-dir=");
    if (saveDir) {
      // The cut is at the first '=', so "--save-dir=a=b" names the folder "a=b". In the two-word
      // form ++i uses up the folder, which the loop would otherwise take for the fiscal code.
      const std::string_view dir = arg != "--save-dir" ? arg.substr(arg.find('=') + 1)
                                   : i + 1 < argc      ? std::string_view(argv[++i])
                                                       : std::string_view();
      outcome.saveDir = std::string(dir);
      // An empty or absent folder goes on to the chain below, where saveDir picks its message.
      if (!dir.empty()) continue;
    }
    // "--codes FILE" or "--codes=FILE", the same way.
    const bool codes = arg == "--codes" || arg.starts_with("--codes=");
    if (codes) {
      // The next argument is taken whatever it begins with, which is what lets "--codes -" name
      // standard input.
      const std::string_view file = arg != "--codes" ? arg.substr(arg.find('=') + 1)
                                    : i + 1 < argc   ? std::string_view(argv[++i])
                                                     : std::string_view();
      outcome.codesFile = std::string(file);
      if (!file.empty()) continue;
    }
    if (arg == "--help") {
      outcome.out = HelpText();
    } else if (arg == "--version") {
      outcome.out = VersionText();
    } else if (saveDir) {
      outcome.status = 2;
      outcome.err =
          _("pelvorik: option '--save-dir' needs a folder\n"
            "Try 'pelvorik --help' for more information.\n");
    } else if (codes) {
      outcome.status = 2;
      outcome.err =
          _("pelvorik: --codes needs a file, or - for standard input\n"
            "Try 'pelvorik --help' for more information.\n");
    } else {
      outcome.status = 2;
      outcome.err = l10n::Format(_("pelvorik: unknown option '%s'\n"
                                   "Try 'pelvorik --help' for more information.\n"),
                                 {Printable(arg)});
    }
    // Earlier options may have left their values: after "--json --help" the caller must not find
    // json set. `run` is still false here.
    outcome.fiscalCode.reset();
    outcome.json = false;
    outcome.saveDir.clear();
    outcome.codesFile.reset();
    return outcome;
  }
  // Presence counts, not content: an empty argument after --codes FILE is refused too.
  if (outcome.codesFile && outcome.fiscalCode) {
    outcome.status = 2;
    outcome.err =
        _("pelvorik: with --codes the codes come from the list alone\n"
          "Try 'pelvorik --help' for more information.\n");
    outcome.fiscalCode.reset();
    outcome.json = false;
    outcome.saveDir.clear();
    outcome.codesFile.reset();
    return outcome;
  }
  // Reached also without arguments, when every choice keeps its default.
  outcome.run = true;
  return outcome;
}

}  // namespace cli
