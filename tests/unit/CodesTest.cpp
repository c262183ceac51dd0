// Fiscal codes as invoices print them, the check digit the site tests, and lists of codes: how
// they are read, refused and walked, and the lines each code ends with.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CodeList.h"
#include "FiscalCode.h"

namespace {

struct CheckCase {
  std::string written;  // as given on the command line or in a list
  std::string code;     // as it reaches CIF
  bool passes;
  std::string problem;  // a part of the message; empty when it passes
};

const std::vector<CheckCase>& CheckCases() {
  static const std::vector<CheckCase> cases = {
      // Valid codes of every length the site takes, 2 to 10 digits.
      {"19", "19", true, ""},
      {"248", "248", true, ""},
      {"1006", "1006", true, ""},
      {"12340", "12340", true, ""},
      {"123453", "123453", true, ""},
      {"9876544", "9876544", true, ""},
      {"12345674", "12345674", true, ""},
      {"100000006", "100000006", true, ""},
      {"1234567897", "1234567897", true, ""},
      // A sum whose remainder is 10 takes 0 as its check digit.
      {"60", "60", true, ""},
      {"61", "61", false, "for 6 it would be 0 (60)"},
      // Wrong check digits name the one that would fit.
      {"12345675", "12345675", false, "for 1234567 it would be 4 (12345674)"},
      {"10", "10", false, "for 1 it would be 9 (19)"},
      {"1234567890", "1234567890", false, "for 123456789 it would be 7 (1234567897)"},
      // Written as invoices print them.
      {"RO12345674", "12345674", true, ""},
      {"ro12345674", "12345674", true, ""},
      {"RO 12345674", "12345674", true, ""},
      {" RO 123 456 74 ", "12345674", true, ""},
      {"123\t45674", "12345674", true, ""},
      {"RO\xC2\xA0"
       "12345674",
       "12345674", true, ""},
      {"RO 12345675", "12345675", false, "it would be 4"},
      // Only one leading RO, and only in those two spellings.
      {"RORO12345674", "RO12345674", false, "2 to 10 digits"},
      {"Ro12345674", "Ro12345674", false, "2 to 10 digits"},
      {"12345674RO", "12345674RO", false, "2 to 10 digits"},
      // Letters, signs, too short, too long, empty.
      {"1234567A", "1234567A", false, "2 to 10 digits"},
      {"1234-5674", "1234-5674", false, "2 to 10 digits"},
      {"+12345674", "+12345674", false, "2 to 10 digits"},
      {"\xD9\xA1\xD9\xA2", "\xD9\xA1\xD9\xA2", false, "2 to 10 digits"},  // Arabic-Indic digits
      {"7", "7", false, "2 to 10 digits"},
      {"12345678901", "12345678901", false, "2 to 10 digits"},
      {"", "", false, "2 to 10 digits"},
      {"RO", "", false, "2 to 10 digits"},
      {"   ", "", false, "2 to 10 digits"},
  };
  return cases;
}

TEST(FiscalCode, WrittenCodesReachCifAndFaceTheCheckDigit) {
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE("[" + c.written + "]");
    const std::string code = NormalFiscalCode(c.written);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(PassesCheckDigit(code), c.passes);
    const std::string problem = FiscalCodeProblem(code);
    if (c.passes) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(FiscalCode, EveryLastDigitButOneFails) {
  for (const std::string body : {"1", "123", "1234567", "123456789"}) {
    const auto fitting = FittingCheckDigit(body + "0");
    ASSERT_TRUE(fitting);
    int passing = 0;
    for (char digit = '0'; digit <= '9'; ++digit) passing += PassesCheckDigit(body + digit);
    EXPECT_EQ(passing, 1) << body;
    EXPECT_TRUE(PassesCheckDigit(body + std::to_string(*fitting))) << body;
  }
  EXPECT_FALSE(FittingCheckDigit("12345678901"));
  EXPECT_FALSE(FittingCheckDigit("1"));
}

CodeListRead Read(const std::string& text) {
  std::istringstream in(text);
  return ReadCodeList(in, "lista.csv");
}

std::vector<std::string> CodesOf(const CodeListRead& read) {
  std::vector<std::string> codes;
  for (const ListedCode& code : read.codes)
    codes.push_back(code.code + "@" + std::to_string(code.line) +
                    (code.problem.empty() ? "" : "!"));
  return codes;
}

TEST(CodeList, ReadsOneCodeALineAndTheFirstFieldOfACsvLine) {
  const CodeListRead read = Read(
      "\xEF\xBB\xBF"
      "12345674\n"
      "\n"
      "# suppliers\n"
      "  # indented remark\n"
      "RO 9876544;SC EXEMPLU SRL;Cluj\r\n"
      "\"ro19\",\"Quoted, with a comma\"\n"
      "248\tTab separated\n"
      "12345675,wrong check digit\n"
      "   \t  \n"
      ";no code in the first field\n"
      "CIF,Name\n"
      "1006");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(CodesOf(read), (std::vector<std::string>{"12345674@1", "9876544@5", "19@6", "248@7",
                                                     "12345675@8!", "@10!", "CIF@11!", "1006@12"}));
}

TEST(CodeList, AnEmptyListHoldsNoCode) {
  EXPECT_EQ(Read("").codes.size(), 0u);
  EXPECT_EQ(Read("\n\n# nothing\n").codes.size(), 0u);
  EXPECT_EQ(Read("").error, "");
}

TEST(CodeList, RefusesALongLineAndTooManyCodesNamingTheLine) {
  const std::string longest(kMaxListLine, '1');
  EXPECT_EQ(Read("12345674\n" + longest + "\r\n").error, "");
  EXPECT_EQ(Read("# remark\n12345674\n1" + longest + "\n19\n").error,
            "pelvorik: lista.csv, line 3: longer than 1 KiB; a line of the list holds one code.\n");
  // Also without a line end, and in a comment.
  EXPECT_NE(Read(std::string(100000, '#')).error.find("line 1:"), std::string::npos);

  std::string many = "# header\n";
  for (std::size_t i = 0; i < kMaxListedCodes; ++i) many += "12345674\n\n";
  EXPECT_EQ(Read(many).codes.size(), kMaxListedCodes);
  EXPECT_EQ(Read(many + "# remarks are no codes\n").error, "");
  const CodeListRead refused = Read(many + "19\n");
  EXPECT_EQ(refused.error,
            "pelvorik: lista.csv, line 20002: more than 10,000 codes; a list holds at most "
            "10,000.\n");
  EXPECT_TRUE(refused.codes.empty());
}

TEST(CodeList, AFileThatCannotBeReadIsNamed) {
  EXPECT_EQ(ReadCodeList("/nonexistent/list.txt").error,
            "pelvorik: cannot read the list /nonexistent/list.txt: No such file or directory\n");
  EXPECT_EQ(ReadCodeList("/").error, "pelvorik: cannot read the list /: Is a directory\n");
}

std::vector<ListedCode> Listed(const std::string& text) { return Read(text).codes; }

TEST(CodeWalk, TellsInvalidCodesAtOnceAndMovesOnAfterAResult) {
  std::vector<std::string> lines;
  CodeWalk walk(Listed("12345675\n12345674\n61\n9876544\n19\n10\n"),
                [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(walk.Start());
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"({"cif":"12345675","outcome":"invalid","message":"The check digit does not fit: for 1234567 it would be 4 (12345674)."})"}));
  EXPECT_EQ(walk.Current(), "12345674");
  EXPECT_EQ(walk.Position(), 2u);
  EXPECT_EQ(walk.Size(), 6u);
  // Failures and wrong captchas keep the code.
  walk.Failed();
  EXPECT_TRUE(walk.Next(false));
  EXPECT_EQ(walk.Current(), "12345674");
  walk.Result();
  EXPECT_TRUE(walk.Next(false));
  EXPECT_EQ(walk.Current(), "9876544");
  EXPECT_EQ(walk.Position(), 4u);
  EXPECT_EQ(lines.size(), 2u);  // 61 is invalid
  // Given up: its own line, and the next code.
  EXPECT_TRUE(walk.Next(true));
  EXPECT_EQ(lines.back(), R"({"cif":"9876544","outcome":"skipped"})");
  EXPECT_EQ(walk.Current(), "19");
  // The last valid code's result ends the walk at once, past the invalid code after it.
  walk.Result();
  EXPECT_TRUE(walk.AtEnd());
  EXPECT_EQ(walk.Position(), 6u);
  EXPECT_EQ(lines.back().find(R"({"cif":"10","outcome":"invalid")"), 0u);
  EXPECT_FALSE(walk.Next(false));
  walk.Cancel();
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(walk.Results(), 2u);
  EXPECT_EQ(walk.Invalid(), 3u);
  EXPECT_EQ(walk.Failures(), 1u);
  EXPECT_EQ(walk.Skipped(), 1u);
}

TEST(CodeWalk, ClosingHalfWayCancelsEveryCodeNotFinished) {
  std::vector<std::string> lines;
  CodeWalk walk(Listed("12345674\n9876544\n12345675\n19\n"),
                [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(walk.Start());
  walk.Cancel();
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"cif":"12345674","outcome":"cancelled"})",
                                             R"({"cif":"9876544","outcome":"cancelled"})",
                                             R"({"cif":"12345675","outcome":"cancelled"})",
                                             R"({"cif":"19","outcome":"cancelled"})"}));
  // A code with its result is finished; the next one, not yet looked up, is not.
  lines.clear();
  CodeWalk second(Listed("12345674\n9876544\n"),
                  [&](const std::string& line) { lines.push_back(line); });
  second.Start();
  second.Result();
  second.Cancel();
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"cif":"9876544","outcome":"cancelled"})"}));
}

TEST(CodeWalk, AListOfInvalidCodesIsDoneAtTheStart) {
  std::vector<std::string> lines;
  CodeWalk walk(Listed("10\nabc\n"), [&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(walk.Start());
  EXPECT_TRUE(walk.AtEnd());
  EXPECT_EQ(walk.Current(), "");
  EXPECT_EQ(lines.size(), 2u);
  CodeWalk none({}, {});
  EXPECT_FALSE(none.Start());
  EXPECT_EQ(none.Position(), 0u);
}

}  // namespace
