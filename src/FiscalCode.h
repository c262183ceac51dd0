// Romanian fiscal codes (CIF) as people write them, and the check digit that the site tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The code as the site takes it: without spaces (tabs and no-break spaces among them) and
// without a leading "RO" or "ro", as invoices print it ("RO 12345674" is 12345674).
std::string NormalFiscalCode(std::string_view written);

// The check digit that fits the digits before the last one, or none when `code` is not 2 to 10
// decimal digits: the key 753217532 laid under those digits from the right, the sum of the
// products times 10 modulo 11, where 10 counts as 0.
std::optional<int> FittingCheckDigit(std::string_view code);

bool PassesCheckDigit(std::string_view code);

// Why `code` fails the check, in the user's language, naming the check digit that would fit;
// empty when it passes.
std::string FiscalCodeProblem(std::string_view code);
