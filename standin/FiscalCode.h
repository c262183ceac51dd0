// The check digit of a Romanian fiscal code (CIF), as the lookup site validates it.
#pragma once

#include <string_view>

namespace standin {

// True when the code is 2 to 10 decimal digits whose last digit is the check digit of the others.
bool IsValidFiscalCode(std::string_view code);

}  // namespace standin
