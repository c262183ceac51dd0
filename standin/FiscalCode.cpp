#include "FiscalCode.h"

#include <algorithm>

namespace standin {

bool IsValidFiscalCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 10) return false;
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;

  // The key is aligned to the right of the digits that precede the check digit.
  constexpr std::string_view kKey = "753217532";
  const std::string_view body = code.substr(0, code.size() - 1);
  const std::string_view key = kKey.substr(kKey.size() - body.size());
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) sum += (body[i] - '0') * (key[i] - '0');
  int check = sum * 10 % 11;
  if (check == 10) check = 0;
  return check == code.back() - '0';
}

}  // namespace standin
