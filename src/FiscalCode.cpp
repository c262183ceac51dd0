/*
 * Strips a written fiscal code to what the site takes and tests its last digit against those
 * before it; FittingCheckDigit does the arithmetic and turns away a wrong length or a non-digit,
 * and both the yes-or-no test and the worded reason build on it.
 */
#include "FiscalCode.h"

#include <algorithm>

#include "l10n/Translate.h"

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string NormalFiscalCode(std::string_view written) {
  std::string code;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
      // The no-break space is two bytes in UTF-8: this steps over one, the loop over the other.
      ++i;
      continue;
    }
    if (written[i] != ' ' && written[i] != '\t') code += written[i];
  }
  if (code.rfind("RO", 0) == 0 || code.rfind("ro", 0) == 0) code.erase(0, 2);
  return code;
}

std::optional<int> FittingCheckDigit(std::string_view code) {
  if (code.size() < 2 || code.size() > 10 || !AllDigits(code)) return std::nullopt;
  constexpr std::string_view kKey = "753217532";
  const std::string_view body = code.substr(0, code.size() - 1);
  // The limit of 10 digits keeps the body within the key's nine, so the subtraction cannot wrap.
  // For 12345674 the body 1234567 meets 3217532: the sum is 95, and 950 modulo 11 is 4.
  const std::string_view key = kKey.substr(kKey.size() - body.size());
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) sum += (body[i] - '0') * (key[i] - '0');
  const int check = sum * 10 % 11;
  return check == 10 ? 0 : check;
}

bool PassesCheckDigit(std::string_view code) {
  const std::optional<int> digit = FittingCheckDigit(code);
  // An empty code has no fitting digit, so back() is not reached for it.
  return digit && *digit == code.back() - '0';
}

std::string FiscalCodeProblem(std::string_view code) {
  const std::optional<int> digit = FittingCheckDigit(code);
  if (!digit) return _("A fiscal code is 2 to 10 digits, and nothing else.");
  if (*digit == code.back() - '0') return {};
  const std::string body(code.substr(0, code.size() - 1));
  const std::string fitting = std::to_string(*digit);
  // TRANSLATORS: the digits before the check digit, the digit that would fit, the whole code
  // with it, as "for 1234567 it would be 4 (12345674)".
  return l10n::Format(_("The check digit does not fit: for %s it would be %s (%s)."),
                      {body, fitting, body + fitting});
}
