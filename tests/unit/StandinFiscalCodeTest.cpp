#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FiscalCode.h"

namespace {

struct Case {
  std::string_view code;
  bool valid;
};

TEST(StandinFiscalCode, ChecksTheLastDigit) {
  const Case cases[] = {
      {"12345674", true},     {"12345670", false},  {"12345675", false},    {"23456783", true},
      {"9876544", true},      {"185472903", true},  {"1234567897", true},   {"1234567890", false},
      {"19", true},           {"18", false},        {"400", true},          {"401", false},
      {"1", false},           {"", false},          {"12345678901", false}, {"1234567a", false},
      {"RO12345674", false},  {" 12345674", false}, {"12345674 ", false},   {"-2345674", false},
      {"1234567\xD9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(standin::IsValidFiscalCode(c.code), c.valid) << c.code;
}

TEST(StandinFiscalCode, RemainderTenBecomesZero) {
  // 6 * 2 = 12 and 120 % 11 = 10, so the check digit is 0, not "10".
  EXPECT_TRUE(standin::IsValidFiscalCode("60"));
  for (char last = '1'; last <= '9'; ++last)
    EXPECT_FALSE(standin::IsValidFiscalCode(std::string("6") + last)) << last;
}

}  // namespace
