/*
 * Turns the command line into a ParsedOptions by way of GLib's option parser. A table ties each
 * option name to a callback, which checks the value and stores it in the one ParsedOptions that
 * the parser hands over as user data. A refused value ends the parse and comes back as error text,
 * next to the options stored before it. Nothing is printed and the process goes on, so the caller
 * has to look at the error and the help mark before it uses the options.
 */
#include "Options.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "CaptchaPicture.h"

namespace standin {
namespace {

// "/a/b": segments of letters, digits, '-', '_' and '.', no dot segments, no trailing slash.
bool IsPrefix(std::string_view text) {
  // The check of the last character also refuses a lone "/", so the loop below starts on at least
  // one character.
  if (text.empty() || text.front() != '/' || text.back() == '/') return false;
  std::size_t start = 1;
  while (start <= text.size()) {
    // Without a further slash, find gives npos, the largest size, and min turns that into the end
    // of the text. "/a/b" yields "a" (1 to 2), then "b" (3 to 4), and start becomes 5, which ends
    // the loop. A doubled slash yields an empty segment and is refused.
    const std::size_t end = std::min(text.find('/', start), text.size());
    const std::string_view segment = text.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    // The cast matters because isalnum is undefined for negative values, which bytes above 127
    // have where char is signed.
    for (char c : segment)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
        return false;
    start = end + 1;
  }
  return true;
}

// Takes the text only as a whole: "80x" leaves end short of the text's end, an empty text and an
// overflowing number set ec, and from_chars skips no leading space or plus sign. It does read a
// minus sign, hence the check for values below 0. Both 0 and max pass.
std::optional<int> ParseNumber(std::string_view text, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
    return std::nullopt;
  return value;
}

// The match is exact, case included. A new word also has to go into the message in OnFault and
// into Usage.
std::optional<Fault> ParseFault(std::string_view text) {
  if (text == "no-content") return Fault::NoContent;
  if (text == "attachment") return Fault::Attachment;
  if (text == "stall") return Fault::Stall;
  if (text == "cut") return Fault::Cut;
  if (text == "auth") return Fault::Auth;
  if (text == "redirect") return Fault::Redirect;
  if (text == "error") return Fault::Error;
  if (text == "unavailable") return Fault::Unavailable;
  if (text == "empty") return Fault::Empty;
  if (text == "gzip-bomb") return Fault::GzipBomb;
  return std::nullopt;
}

// The words are repeated in the message of OnScript and in Usage, so the three lists change
// together.
std::optional<Script> ParseScript(std::string_view text) {
  if (text == "print") return Script::Print;
  if (text == "alert") return Script::Alert;
  if (text == "confirm") return Script::Confirm;
  if (text == "prompt") return Script::Prompt;
  if (text == "beforeunload") return Script::BeforeUnload;
  if (text == "busy") return Script::Busy;
  if (text == "controls") return Script::Controls;
  if (text == "refresh") return Script::Refresh;
  if (text == "reload") return Script::Reload;
  if (text == "reload-once") return Script::ReloadOnce;
  if (text == "allocate") return Script::Allocate;
  if (text == "submit") return Script::Submit;
  return std::nullopt;
}

// Gives callbacks one line to fail with: the FALSE makes the parser stop, and the message ends up
// in ParsedOptions::error. The literal variant copies the message as it is, so a percent sign in
// the user's value is not read as a format.
gboolean Refuse(GError** error, const std::string& message) {
  g_set_error_literal(error, G_OPTION_ERROR, G_OPTION_ERROR_BAD_VALUE, message.c_str());
  return FALSE;
}

// Each option's callback checks its value at once, so that the first bad argument is the one
// reported, as the user wrote them.
ParsedOptions& Parsed(gpointer data) { return *static_cast<ParsedOptions*>(data); }

// Serves the five numeric options, told apart by the name, which the parser passes with its
// dashes. The conditional chain picks the field to assign to, and its last branch takes whatever
// name is left: a further numeric option without a branch of its own would overwrite
// captchaDelayMs.
gboolean OnNumber(const gchar* name, const gchar* text, gpointer data, GError** error) {
  const std::string_view option = name;
  const auto number = ParseNumber(text, option == "--port" ? 65535 : 600000);
  if (!number) return Refuse(error, std::string(name) + ": not a valid number: " + text);
  Options& options = Parsed(data).options;
  (option == "--port"              ? options.port
   : option == "--delay-ms"        ? options.delayMs
   : option == "--moves-after-ms"  ? options.movesAfterMs
   : option == "--lookup-delay-ms" ? options.lookupDelayMs
                                   : options.captchaDelayMs) = *number;
  return TRUE;
}

// The text is valid only while the callback runs, here and in the callbacks below, so a field that
// keeps it needs its own copy.
gboolean OnCaptchaCode(const gchar*, const gchar* text, gpointer data, GError** error) {
  if (!IsDrawableCode(text))
    return Refuse(error, "--captcha-code: the code must be 1 to " +
                             std::to_string(kMaxCaptchaLength) + " letters and digits");
  Parsed(data).options.captchaCode = text;
  return TRUE;
}

gboolean OnPrefix(const gchar*, const gchar* text, gpointer data, GError** error) {
  if (!IsPrefix(text))
    return Refuse(error, "--prefix: a path such as /apps (letters, digits, - _ . between slashes)");
  Parsed(data).options.prefix = text;
  return TRUE;
}

// "usual" writes false instead of leaving the field alone, so it undoes an earlier "moved".
gboolean OnLayout(const gchar*, const gchar* text, gpointer data, GError** error) {
  const std::string_view layout = text;
  if (layout != "usual" && layout != "moved") return Refuse(error, "--layout needs usual or moved");
  Parsed(data).options.moved = layout == "moved";
  return TRUE;
}

// Shared by two options: "--answer-fault" sets answerFault, and the other name registered for it
// sets lookupFault.
gboolean OnFault(const gchar* name, const gchar* text, gpointer data, GError** error) {
  const auto fault = ParseFault(text);
  if (!fault)
    return Refuse(error, std::string(name) +
                             " needs no-content, attachment, stall, cut, auth, redirect, error, "
                             "unavailable, empty or gzip-bomb");
  Options& options = Parsed(data).options;
  (std::string_view(name) == "--answer-fault" ? options.answerFault : options.lookupFault) = *fault;
  return TRUE;
}

// The empty value is a real case: "--form-target=" reaches the callback as an empty string, not as
// a missing value.
gboolean OnFormTarget(const gchar*, const gchar* text, gpointer data, GError** error) {
  if (!*text) return Refuse(error, "--form-target needs a name");
  Parsed(data).options.formTarget = text;
  return TRUE;
}

// Only emptiness is refused; the text is not checked for being a well-formed fiscal code.
gboolean OnFaultFor(const gchar*, const gchar* text, gpointer data, GError** error) {
  if (!*text) return Refuse(error, "--fault-for needs a fiscal code");
  Parsed(data).options.faultFor = text;
  return TRUE;
}

gboolean OnWrongCaptcha(const gchar*, const gchar* text, gpointer data, GError** error) {
  const std::string_view answer = text;
  if (answer != "page" && answer != "form")
    return Refuse(error, "--wrong-captcha needs page or form");
  Parsed(data).options.wrongCaptchaForm = answer == "form";
  return TRUE;
}

gboolean OnScript(const gchar* name, const gchar* text, gpointer data, GError** error) {
  const auto script = ParseScript(text);
  if (!script)
    return Refuse(error, std::string(name) +
                             " needs print, alert, confirm, prompt, beforeunload, busy, "
                             "controls, refresh, reload, reload-once, allocate or submit");
  Options& options = Parsed(data).options;
  (std::string_view(name) == "--answer-script" ? options.answerScript : options.lookupScript) =
      *script;
  return TRUE;
}

gboolean OnRedirectTo(const gchar*, const gchar* text, gpointer data, GError** error) {
  if (!*text) return Refuse(error, "--redirect-to needs an address");
  Parsed(data).options.redirectTo = text;
  return TRUE;
}

gboolean OnFormAction(const gchar*, const gchar* text, gpointer data, GError** error) {
  if (!*text) return Refuse(error, "--form-action needs an address");
  Parsed(data).options.formAction = text;
  return TRUE;
}

// The check up front is what lets Text be the last branch below. A new kind has to be added to
// both, or it would be stored as Text.
gboolean OnCodField(const gchar*, const gchar* text, gpointer data, GError** error) {
  const std::string_view kind = text;
  if (kind != "text" && kind != "disabled" && kind != "select")
    return Refuse(error, "--cod-field needs text, disabled or select");
  Parsed(data).options.codField = kind == "disabled" ? CodField::Disabled
                                  : kind == "select" ? CodField::Select
                                                     : CodField::Text;
  return TRUE;
}

// The word "back" is stored like an address; telling them apart is left to the reader of the
// field.
gboolean OnMovesTo(const gchar* name, const gchar* text, gpointer data, GError** error) {
  if (!*text) return Refuse(error, std::string(name) + " needs an address or back");
  Options& options = Parsed(data).options;
  (std::string_view(name) == "--lookup-moves-to" ? options.lookupMovesTo : options.answerMovesTo) =
      text;
  return TRUE;
}

gboolean OnPageSize(const gchar*, const gchar* text, gpointer data, GError** error) {
  const std::string_view size = text;
  // "1280x800" splits at 4 into 1280 and 800. The npos test is needed: without it x + 1 would wrap
  // to 0, both halves would be the whole text, and "500" would pass as 500 by 500. With "10x20x30"
  // the second half is "20x30", which ParseNumber refuses.
  const std::size_t x = size.find('x');
  const auto width = x != size.npos ? ParseNumber(size.substr(0, x), 1000000) : std::nullopt;
  const auto height = x != size.npos ? ParseNumber(size.substr(x + 1), 1000000) : std::nullopt;
  // Zero has its own test because ParseNumber lets it through.
  if (!width || !height || *width == 0 || *height == 0)
    return Refuse(error, "--page-size needs WIDTHxHEIGHT in CSS pixels, each 1 to 1000000");
  Parsed(data).options.pageWidth = *width;
  Parsed(data).options.pageHeight = *height;
  return TRUE;
}

gboolean OnMoving(const gchar*, const gchar* text, gpointer data, GError** error) {
  const std::string_view moving = text;
  if (moving != "once" && moving != "always") return Refuse(error, "--moving needs once or always");
  Parsed(data).options.motion = moving == "once" ? Motion::Once : Motion::Always;
  return TRUE;
}

// A flag that is in the table but has no line here would be accepted without effect. Help is only
// noted and the parse goes on, so a bad argument after it still sets the error.
gboolean OnFlag(const gchar* name, const gchar* value, gpointer data, GError** error) {
  const std::string_view flag = name;
  if (value) return Refuse(error, std::string(name) + " takes no value");
  ParsedOptions& parsed = Parsed(data);
  if (flag == "--no-captcha") parsed.options.captcha = false;
  if (flag == "--one-form") parsed.options.oneForm = true;
  if (flag == "--stall") parsed.options.stall = true;
  if (flag == "--print-posts") parsed.options.printPosts = true;
  if (flag == "--answer-mark") parsed.options.answerMark = true;
  if (flag == "--faults-once") parsed.options.faultsOnce = true;
  if (flag == "--print-requests") parsed.options.printRequests = true;
  if (flag == "--help" || flag == "-h") parsed.help = true;
  return TRUE;
}

// The table holds callbacks as untyped pointers, so the cast hides a wrong signature from the
// compiler: a callback must have exactly the parameters and result of GLib's GOptionArgFunc. The
// name goes in without dashes.
template <class Callback>
GOptionEntry Valued(const char* name, Callback callback) {
  return {name,    0,      0, G_OPTION_ARG_CALLBACK, reinterpret_cast<gpointer>(callback),
          nullptr, nullptr};
}

// The no-argument mark keeps the parser from taking the next argument as the flag's value. A
// shortName of 0 means that there is no one-letter form.
GOptionEntry Flag(const char* name, char shortName = 0) {
  return {name,
          shortName,
          G_OPTION_FLAG_NO_ARG,
          G_OPTION_ARG_CALLBACK,
          reinterpret_cast<gpointer>(OnFlag),
          nullptr,
          nullptr};
}

}  // namespace

// Kept by hand beside the table in ParseOptions, so an option added there needs its line here as
// well.
std::string Usage() {
  return "usage: pelvorik-standin [--port N] [--captcha-code CODE] [--no-captcha] [--one-form]\n"
         "                        [--delay-ms N] [--captcha-delay-ms N] [--stall]\n"
         "                        [--lookup-delay-ms N]\n"
         "                        [--prefix /PATH]\n"
         "                        [--layout usual|moved] [--print-posts] [--answer-mark]\n"
         "                        [--answer-fault FAULT] [--lookup-fault FAULT]\n"
         "                        [--form-target NAME] [--page-size WIDTHxHEIGHT]\n"
         "                        [--moving once|always] [--answer-script SCRIPT]\n"
         "                        [--lookup-script SCRIPT] [--redirect-to URL] [--faults-once]\n"
         "                        [--wrong-captcha page|form] [--print-requests]\n"
         "                        [--form-action URL] [--cod-field text|disabled|select]\n"
         "                        [--lookup-moves-to URL|back] [--answer-moves-to URL|back]\n"
         "                        [--moves-after-ms N] [--fault-for CODE]\n"
         "FAULT: no-content, attachment, stall, cut, auth, redirect, error, unavailable, empty or\n"
         "       gzip-bomb\n"
         "SCRIPT: print, alert, confirm, prompt, beforeunload, busy, controls, refresh, reload,\n"
         "        reload-once, allocate or submit\n";
}

// Works in three steps: a scan for flags written with a value, the GLib parse over a copy of the
// arguments, and a check for what the parse left over. The empty entry at the end of the table is
// the terminator that GLib looks for.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  const GOptionEntry entries[] = {
      Valued("port", OnNumber),
      Valued("delay-ms", OnNumber),
      Valued("captcha-delay-ms", OnNumber),
      Valued("lookup-delay-ms", OnNumber),
      Valued("captcha-code", OnCaptchaCode),
      Valued("prefix", OnPrefix),
      Valued("layout", OnLayout),
      Valued("answer-fault", OnFault),
      Valued("lookup-fault", OnFault),
      Valued("form-target", OnFormTarget),
      Valued("page-size", OnPageSize),
      Valued("moving", OnMoving),
      Valued("answer-script", OnScript),
      Valued("lookup-script", OnScript),
      Valued("redirect-to", OnRedirectTo),
      Valued("wrong-captcha", OnWrongCaptcha),
      Valued("form-action", OnFormAction),
      Valued("cod-field", OnCodField),
      Valued("lookup-moves-to", OnMovesTo),
      Valued("answer-moves-to", OnMovesTo),
      Valued("moves-after-ms", OnNumber),
      Valued("fault-for", OnFaultFor),
      Flag("no-captcha"),
      Flag("one-form"),
      Flag("stall"),
      Flag("print-posts"),
      Flag("answer-mark"),
      Flag("faults-once"),
      Flag("print-requests"),
      Flag("help", 'h'),
      {},
  };
  // The unique_ptr frees the context on the early return from the scan too.
  const std::unique_ptr<GOptionContext, decltype(&g_option_context_free)> context(
      g_option_context_new(nullptr), g_option_context_free);
  // The usage is the program's own, and asking for it is no reason to exit here.
  g_option_context_set_help_enabled(context.get(), FALSE);
  // The address of parsed becomes the data argument of the callbacks, so parsed must stay in place
  // until the parse is over.
  GOptionGroup* group = g_option_group_new(nullptr, nullptr, nullptr, &parsed, nullptr);
  g_option_group_add_entries(group, entries);
  g_option_context_set_main_group(context.get(), group);

  // The parser drops the value of "--flag=value" without a word; a flag takes no value.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    // An argument such as "--port=80" matches neither test below, since it carries its own value,
    // and the scan moves on to the next one.
    for (const GOptionEntry& entry : entries) {
      if (!entry.long_name) continue;
      const std::string name = std::string("--") + entry.long_name;
      const bool flag = entry.flags & G_OPTION_FLAG_NO_ARG;
      // The "=" is part of the comparison, so "--stall=1" is caught here while a plain "--stall"
      // is left to the parser.
      if (flag && args[i].starts_with(name + "=")) {
        parsed.error = name + " takes no value";
        return parsed;
      }
      // In "--form-target --stall=1" the second argument is the target's name, so it must not be
      // taken for a flag. The break is needed as well: when the option comes last, i now equals
      // args.size(), and another comparison would read past the end. The parser then reports the
      // missing value.
      if (!flag && args[i] == name) {
        ++i;  // its value, whatever it looks like
        break;
      }
    }
  }

  // The parser takes a program name first, and leaves it and what is no option in place.
  gchar** argv = g_new0(gchar*, args.size() + 2);
  // The array has two slots more than args, one for this name and one that stays null to end the
  // list.
  argv[0] = g_strdup("pelvorik-standin");
  // The strings are GLib copies because the parser frees those it consumes, and g_strfreev frees
  // the rest.
  for (std::size_t i = 0; i < args.size(); ++i) argv[i + 1] = g_strdup(args[i].c_str());
  GError* error = nullptr;
  const bool ok = g_option_context_parse_strv(context.get(), &argv, &error);
  if (!ok) {
    parsed.error = error ? error->message : "the command line cannot be read";
    g_clear_error(&error);
  } else if (argv[1]) {
    // An unknown "--name" already fails the parse, so what arrives here is mainly plain words:
    // "--port 80 extra" leaves "extra" at index 1.
    parsed.error = std::string("unknown option: ") + argv[1];
  }
  g_strfreev(argv);
  return parsed;
}

}  // namespace standin
