#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "CaptchaPicture.h"

namespace standin {
namespace {

// "/a/b": segments of letters, digits, '-', '_' and '.', no dot segments, no trailing slash.
bool IsPrefix(std::string_view text) {
  if (text.empty() || text.front() != '/' || text.back() == '/') return false;
  std::size_t start = 1;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('/', start), text.size());
    const std::string_view segment = text.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
        return false;
    start = end + 1;
  }
  return true;
}

std::optional<int> ParseNumber(std::string_view text, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
    return std::nullopt;
  return value;
}

std::optional<Fault> ParseFault(std::string_view text) {
  if (text == "no-content") return Fault::NoContent;
  if (text == "attachment") return Fault::Attachment;
  if (text == "stall") return Fault::Stall;
  if (text == "cut") return Fault::Cut;
  return std::nullopt;
}

}  // namespace

std::string Usage() {
  return "usage: pelvorik-standin [--port N] [--captcha-code CODE] [--no-captcha] [--one-form]\n"
         "                        [--delay-ms N] [--stall] [--prefix /PATH]\n"
         "                        [--layout usual|moved] [--print-posts]\n"
         "                        [--answer-fault FAULT] [--lookup-fault FAULT]\n"
         "                        [--form-target NAME] [--wrong-captcha page|form]\n"
         "FAULT: no-content, attachment, stall or cut\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string> inlineValue;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = std::string(arg.substr(eq + 1));
      arg = arg.substr(0, eq);
    }
    const auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    const auto fail = [&](const std::string& message) {
      parsed.error = message;
      return parsed;
    };
    const auto flag = [&](bool& target, bool setting) {
      if (inlineValue) return false;
      target = setting;
      return true;
    };

    if (arg == "--port" || arg == "--delay-ms") {
      const auto text = value();
      if (!text) return fail(std::string(arg) + " needs a number");
      const auto number = ParseNumber(*text, arg == "--port" ? 65535 : 600000);
      if (!number) return fail(std::string(arg) + ": not a valid number: " + *text);
      (arg == "--port" ? options.port : options.delayMs) = *number;
    } else if (arg == "--captcha-code") {
      const auto text = value();
      if (!text) return fail("--captcha-code needs a code");
      if (!IsDrawableCode(*text))
        return fail("--captcha-code: the code must be 1 to " + std::to_string(kMaxCaptchaLength) +
                    " letters and digits");
      options.captchaCode = *text;
    } else if (arg == "--prefix") {
      const auto text = value();
      if (!text) return fail("--prefix needs a path");
      if (!IsPrefix(*text))
        return fail("--prefix: a path such as /apps (letters, digits, - _ . between slashes)");
      options.prefix = *text;
    } else if (arg == "--layout") {
      const auto text = value();
      if (!text || (*text != "usual" && *text != "moved"))
        return fail("--layout needs usual or moved");
      options.moved = *text == "moved";
    } else if (arg == "--no-captcha") {
      if (!flag(options.captcha, false)) return fail("--no-captcha takes no value");
    } else if (arg == "--one-form") {
      if (!flag(options.oneForm, true)) return fail("--one-form takes no value");
    } else if (arg == "--stall") {
      if (!flag(options.stall, true)) return fail("--stall takes no value");
    } else if (arg == "--print-posts") {
      if (!flag(options.printPosts, true)) return fail("--print-posts takes no value");
    } else if (arg == "--answer-fault" || arg == "--lookup-fault") {
      const auto text = value();
      const auto fault = text ? ParseFault(*text) : std::nullopt;
      if (!fault) return fail(std::string(arg) + " needs no-content, attachment, stall or cut");
      (arg == "--answer-fault" ? options.answerFault : options.lookupFault) = *fault;
    } else if (arg == "--form-target") {
      const auto text = value();
      if (!text || text->empty()) return fail("--form-target needs a name");
      options.formTarget = *text;
    } else if (arg == "--wrong-captcha") {
      const auto text = value();
      if (!text || (*text != "page" && *text != "form"))
        return fail("--wrong-captcha needs page or form");
      options.wrongCaptchaForm = *text == "form";
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else {
      return fail("unknown option: " + std::string(args[i]));
    }
  }
  return parsed;
}

}  // namespace standin
