// The record's page as PDF, read back with poppler's tools: one A4 page, its words as text a
// reader finds, its picture stored pixel for pixel at its real size, and its metadata.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <fstream>

#include "PdfReader.h"
#include "gfx/Cairo.h"
#include "record/RecordPage.h"

using pdf_testing::ScratchFolder;

namespace {

// Every pixel different from its neighbours, so that any scaling or shift shows.
gfx::Bitmap Pattern(int width, int height) {
  gfx::Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y,
                       static_cast<gfx::Color>((x * 7) & 0xFF) |
                           (static_cast<gfx::Color>((y * 5) & 0xFF) << 8) |
                           (static_cast<gfx::Color>((x + y) & 0xFF) << 16));
  return picture;
}

record::Page SamplePage() {
  record::Page page;
  page.title = "Verificarea codului fiscal 12345674";
  page.heading = {{"Cod fiscal", "12345674"},
                  {"Adresa paginii", "http://127.0.0.1:8080/agenticod.html?pagina=rezultat"},
                  {"Verificat la", "2027-01-03 01:15:04 EET (UTC+02:00)"}};
  page.picture = Pattern(555, 700);
  page.lines = {{"Denumire", "SC EXEMPLU TEST SRL"},
                {"Județul", "Municipiul București"},
                {"", "Un rând fără etichetă"}};
  page.subject = "Răspunsul paginii pentru codul fiscal 12345674";
  page.creationDate = "2027-01-03T01:15:04+02:00";
  page.creator = "Tarvendo";
  return page;
}

std::string Written(const ScratchFolder& folder, const std::string& bytes) {
  const std::string path = folder.Path() + "/page.pdf";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(RecordPage, IsOneA4PageWithItsTextPictureAndMetadata) {
  ScratchFolder folder;
  const record::Page page = SamplePage();
  const std::string pdf = Written(folder, record::Pdf(page));

  auto info = pdf_testing::Info(pdf);
  EXPECT_EQ(info["Pages"], "1");
  EXPECT_EQ(info["Page size"], "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(info["Title"], page.title);
  EXPECT_EQ(info["Subject"], page.subject);
  EXPECT_EQ(info["Creator"], "Tarvendo");
  EXPECT_EQ(info["CreationDate"], "2027-01-03T01:15:04+02");

  const std::string text = pdf_testing::Text(pdf);
  for (const char* expected :
       {"Verificarea codului fiscal 12345674", "Cod fiscal: 12345674",
        "Adresa paginii: http://127.0.0.1:8080/agenticod.html?pagina=rezultat",
        "Verificat la: 2027-01-03 01:15:04 EET (UTC+02:00)", "Denumire: SC EXEMPLU TEST SRL",
        "Județul: Municipiul București", "Un rând fără etichetă"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  // A line without a label has no colon of its own.
  EXPECT_EQ(text.find(": Un rând"), std::string::npos);

  const std::vector<gfx::Bitmap> pictures = pdf_testing::Pictures(pdf);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pdf_testing::PictureDifference(pictures[0], page.picture), "");
  // At its real size: a CSS pixel is 1/96 inch.
  EXPECT_EQ(pdf_testing::PicturesPerInch(pdf), (std::vector<std::pair<int, int>>{{96, 96}}));
}

// Text from a page is untrusted and can be long: it stays on the one page, smaller or cut, and
// what a page cannot draw (control characters, markup) is shown as plain text.
TEST(RecordPage, LongAndOddLinesStayOnOnePageAsPlainText) {
  ScratchFolder folder;
  record::Page page = SamplePage();
  page.lines.clear();
  page.lines.push_back({"<b>Tag</b> & co", std::string("a\x01") + '\0' + "b\tc\r\nd"});
  for (int i = 0; i < 120; ++i)
    page.lines.push_back({"Rând " + std::to_string(i), std::string(300, 'x')});
  page.heading.push_back({"Adresă", std::string(2000, 'y')});
  const std::string pdf = Written(folder, record::Pdf(page));
  EXPECT_EQ(pdf_testing::Info(pdf)["Pages"], "1");
  const std::string text = pdf_testing::Text(pdf);
  EXPECT_NE(text.find("<b>Tag</b> & co: a b c d"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("Rând 0:"), std::string::npos);
  // The picture keeps its place and size whatever the text.
  const std::vector<gfx::Bitmap> pictures = pdf_testing::Pictures(pdf);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pdf_testing::PictureDifference(pictures[0], page.picture), "");
}

// A printer's smaller paper shrinks the picture to fit instead of cutting it.
TEST(RecordPage, ASmallerPaperShrinksThePictureToFit) {
  ScratchFolder folder;
  const record::Page page = SamplePage();
  // A5, drawn as the print dialog's page would be.
  const std::string pdf = folder.Path() + "/a5.pdf";
  {
    gfx::SurfacePtr surface(cairo_pdf_surface_create(pdf.c_str(), 419.53, 595.28));
    const gfx::ContextPtr cr(cairo_create(surface.get()));
    record::Draw(cr.get(), page, 419.53, 595.28);
    cairo_show_page(cr.get());
    cairo_surface_finish(surface.get());
  }
  const auto resolutions = pdf_testing::PicturesPerInch(pdf);
  ASSERT_EQ(resolutions.size(), 1u);
  EXPECT_GT(resolutions[0].first, 96);
  EXPECT_NE(pdf_testing::Text(pdf).find("Denumire: SC EXEMPLU TEST SRL"), std::string::npos);
}

}  // namespace
