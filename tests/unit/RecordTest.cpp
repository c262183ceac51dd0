// What the program puts on the record of a check: its name, its words and its times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "PdfReader.h"
#include "Record.h"

using pdf_testing::ScratchFolder;

namespace {

// The local time zone for a test's lifetime.
class Zone {
 public:
  explicit Zone(const char* zone) {
    const char* old = std::getenv("TZ");
    if (old) old_ = old;
    had_ = old != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~Zone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

std::chrono::system_clock::time_point At(std::time_t utc) {
  return std::chrono::system_clock::from_time_t(utc);
}

// 2027-01-02 23:15:04 UTC, and 2027-07-02 23:15:04 UTC in summer time.
constexpr std::time_t kWinter = 1798931704;
constexpr std::time_t kSummer = kWinter + 181 * 24 * 3600;

CheckRecord Sample() {
  CheckRecord record;
  record.cif = "12345674";
  record.answer.url = "http://127.0.0.1:8080/agenticod.html?pagina=rezultat";
  record.answer.fields = {{"Cod fiscal", "12345674"}, {"Denumire", "SC EXEMPLU TEST SRL"}};
  record.answer.text = "Informatii\nCod fiscal 12345674";
  record.checkedAt = At(kWinter);
  record.siteDate = "Sat, 02 Jan 2027 23:15:03 GMT";
  return record;
}

TEST(Record, LocalTimeCarriesItsZone) {
  {
    const Zone zone("Europe/Bucharest");
    EXPECT_EQ(LocalTimeWithZone(At(kWinter)), "2027-01-03 01:15:04 EET (UTC+02:00)");
    EXPECT_EQ(LocalTimeWithZone(At(kSummer)), "2027-07-03 02:15:04 EEST (UTC+03:00)");
  }
  const Zone zone("UTC");
  EXPECT_EQ(LocalTimeWithZone(At(kWinter)), "2027-01-02 23:15:04 UTC (UTC+00:00)");
}

// The name is the code and the local time of the check; a code as a user may type it keeps to
// what a file name can hold.
TEST(Record, FileNameIsTheCodeAndTheLocalTime) {
  const Zone zone("Europe/Bucharest");
  struct Case {
    std::string cif, stem;
  };
  const Case cases[] = {
      {"12345674", "12345674_2027-01-03_011504"},
      {"RO 12345674", "RO_12345674_2027-01-03_011504"},
      {"../../etc/x", "______etc_x_2027-01-03_011504"},
      {"", "__2027-01-03_011504"},
      {"Țară\n1", "__ar___1_2027-01-03_011504"},  // a byte at a time
      {std::string(100, '9'), std::string(64, '9') + "_2027-01-03_011504"},
  };
  for (const Case& c : cases) {
    CheckRecord record = Sample();
    record.cif = c.cif;
    EXPECT_EQ(RecordFileStem(record), c.stem) << c.cif;
  }
}

TEST(Record, PageHoldsTheCodeTheAddressTheTimesAndThePairs) {
  const Zone zone("Europe/Bucharest");
  const gfx::Bitmap picture(3, 2);
  const record::Page page = RecordPage(Sample(), picture);
  EXPECT_EQ(page.title, "Check of the fiscal code 12345674");
  ASSERT_EQ(page.heading.size(), 4u);
  EXPECT_EQ(page.heading[0].label, "Fiscal code");
  EXPECT_EQ(page.heading[0].value, "12345674");
  EXPECT_EQ(page.heading[1].value, "http://127.0.0.1:8080/agenticod.html?pagina=rezultat");
  EXPECT_EQ(page.heading[2].value, "2027-01-03 01:15:04 EET (UTC+02:00)");
  EXPECT_EQ(page.heading[3].label, "Date sent by the site");
  EXPECT_EQ(page.heading[3].value, "Sat, 02 Jan 2027 23:15:03 GMT");
  ASSERT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[1].label, "Denumire");
  EXPECT_EQ(page.lines[1].value, "SC EXEMPLU TEST SRL");
  EXPECT_EQ(page.picture.Width(), 3);
  EXPECT_EQ(page.creationDate, "2027-01-03T01:15:04+02:00");
  EXPECT_EQ(page.subject,
            "The answer of http://127.0.0.1:8080/agenticod.html?pagina=rezultat for the fiscal "
            "code 12345674");

  // No Date header, no line for it; an answer without pairs gives its text, line by line.
  CheckRecord bare = Sample();
  bare.siteDate.reset();
  bare.answer.fields.clear();
  const record::Page barePage = RecordPage(bare, picture);
  EXPECT_EQ(barePage.heading.size(), 3u);
  ASSERT_EQ(barePage.lines.size(), 2u);
  EXPECT_EQ(barePage.lines[0].label, "");
  EXPECT_EQ(barePage.lines[0].value, "Informatii");
  EXPECT_EQ(barePage.lines[1].value, "Cod fiscal 12345674");
}

// Saved where the user chose: the name as typed, ".pdf" added where it lacks one, and a number
// before it where the name is taken.
TEST(Record, WrittenAtTheChosenPathAsANewFile) {
  ScratchFolder folder;
  const std::string& dir = folder.Path();
  EXPECT_EQ(WriteRecordAt(dir + "/a.pdf", "1"), dir + "/a.pdf");
  EXPECT_EQ(WriteRecordAt(dir + "/a.pdf", "2"), dir + "/a-2.pdf");
  EXPECT_EQ(WriteRecordAt(dir + "/a.PDF", "3"), dir + "/a-3.pdf");
  EXPECT_EQ(WriteRecordAt(dir + "/b", "4"), dir + "/b.pdf");
  EXPECT_EQ(WriteRecordAt(dir + "/.pdf", "5"), dir + "/.pdf.pdf");
  std::ifstream first(dir + "/a.pdf");
  std::string kept;
  first >> kept;
  EXPECT_EQ(kept, "1");
}

TEST(Record, SavedInAFolderOrTheReasonWhyNot) {
  const Zone zone("Europe/Bucharest");
  ScratchFolder folder;
  const gfx::Bitmap picture(10, 10);
  const SavedRecord saved = SaveRecordIn(folder.Path(), Sample(), picture);
  EXPECT_EQ(saved.path, folder.Path() + "/12345674_2027-01-03_011504.pdf");
  EXPECT_EQ(saved.error, "");
  EXPECT_NE(pdf_testing::Text(saved.path).find("Denumire: SC EXEMPLU TEST SRL"), std::string::npos);
  const SavedRecord again = SaveRecordIn(folder.Path(), Sample(), picture);
  EXPECT_EQ(again.path, folder.Path() + "/12345674_2027-01-03_011504-2.pdf");
  const SavedRecord refused = SaveRecordIn(folder.Path() + "/none", Sample(), picture);
  EXPECT_EQ(refused.path, "");
  EXPECT_EQ(refused.error, "The file could not be written in " + folder.Path() +
                               "/none: No such file or directory.");
}

}  // namespace
