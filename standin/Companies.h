// The made-up companies that the stand-in site knows, keyed by fiscal code.
#pragma once

#include <string>
#include <string_view>

namespace standin {

struct Company {
  std::string_view fiscalCode;
  std::string_view name;
  std::string_view address;
  std::string_view county;
  std::string_view registration;  // trade register number
  std::string_view postalCode;
  std::string_view phone;
  std::string_view state;       // e.g. still active
  std::string_view vat;         // VAT payer status
  std::string_view registered;  // date of registration
};

// The company with that fiscal code, or nullptr when the table has none.
const Company* FindCompany(std::string_view fiscalCode);

}  // namespace standin
