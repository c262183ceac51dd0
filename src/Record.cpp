#include "Record.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include "l10n/Translate.h"
#include "os/NewFile.h"

namespace {

// A code from a user or a caller can hold anything; a file name keeps letters, digits and '-'.
constexpr std::size_t kMaxCodeInName = 64;

std::tm LocalTime(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::string Formatted(const std::tm& local, const char* format) {
  char buffer[128];
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, length);
}

// "+02:00" from strftime's "+0200".
std::string Offset(const std::tm& local) {
  const std::string offset = Formatted(local, "%z");
  return offset.size() == 5 ? offset.substr(0, 3) + ":" + offset.substr(3) : offset;
}

std::string SafeForName(const std::string& code) {
  std::string name;
  for (const char c : code.substr(0, kMaxCodeInName)) {
    const bool kept =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
    name += kept ? c : '_';
  }
  return name.empty() ? "_" : name;
}

// The answer's text line by line, for an answer without label/value pairs.
std::vector<record::Line> TextLines(const std::string& text) {
  std::vector<record::Line> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (!line.empty()) lines.push_back({"", line});
  return lines;
}

}  // namespace

std::string LocalTimeWithZone(std::chrono::system_clock::time_point at) {
  const std::tm local = LocalTime(at);
  return Formatted(local, "%Y-%m-%d %H:%M:%S %Z") + " (UTC" + Offset(local) + ")";
}

std::string RecordFileStem(const CheckRecord& record) {
  return SafeForName(record.cif) + "_" + Formatted(LocalTime(record.checkedAt), "%Y-%m-%d_%H%M%S");
}

record::Page RecordPage(const CheckRecord& record, const gfx::Bitmap& picture) {
  record::Page page;
  // TRANSLATORS: the printed record's title; %s is the fiscal code.
  page.title = l10n::Format(_("Check of the fiscal code %s"), {record.cif});
  page.heading.push_back({_("Fiscal code"), record.cif});
  page.heading.push_back({_("Page address"), record.answer.url});
  page.heading.push_back({_("Checked on"), LocalTimeWithZone(record.checkedAt)});
  // The site's own word for when it answered, as it sent it.
  if (record.siteDate)
    page.heading.push_back({_("Date sent by the site"), CutUtf8(*record.siteDate, 200)});
  page.picture = gfx::Bitmap(picture.Width(), picture.Height());
  gfx::BitBlt(page.picture, 0, 0, picture.Width(), picture.Height(), picture, 0, 0);
  if (record.answer.fields.empty()) {
    page.lines = TextLines(record.answer.text);
  } else {
    for (const AnswerField& field : record.answer.fields)
      page.lines.push_back({field.label, field.value});
  }
  // TRANSLATORS: the PDF's subject; %s are the page's address and the fiscal code.
  page.subject =
      l10n::Format(_("The answer of %s for the fiscal code %s"), {record.answer.url, record.cif});
  const std::tm local = LocalTime(record.checkedAt);
  page.creationDate = Formatted(local, "%Y-%m-%dT%H:%M:%S") + Offset(local);
  page.creator = "Tarvendo";
  return page;
}

std::string WriteRecordAt(const std::string& path, std::string_view pdf) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The extension goes after the "-2" a taken name gets; a name without one gets it.
  const std::string extension = kRecordExtension;
  const auto sameLetter = [](char a, char b) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(a) == lower(b);
  };
  if (name.size() > extension.size() &&
      std::equal(extension.begin(), extension.end(), name.end() - extension.size(), sameLetter))
    name.resize(name.size() - extension.size());
  return os::WriteNewFile(dir, name, extension, pdf);
}

SavedRecord SaveRecordIn(const std::string& dir, const CheckRecord& record,
                         const gfx::Bitmap& picture) {
  try {
    return {os::WriteNewFile(dir, RecordFileStem(record), kRecordExtension,
                             record::Pdf(RecordPage(record, picture))),
            ""};
  } catch (const std::exception& error) {
    return {"", error.what()};
  }
}
