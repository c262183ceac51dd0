// The record of one check, as a PDF file or a printed page: what the result box shows, for
// which code, when, and the site's own date.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "Answer.h"
#include "gfx/Bitmap.h"
#include "record/RecordPage.h"

struct CheckRecord {
  std::string cif;
  Answer answer;
  // When the answer was shown.
  std::chrono::system_clock::time_point checkedAt;
  // The answer's Date header as the site sent it, when it sent one.
  std::optional<std::string> siteDate;
};

// The file name the record suggests, without its extension: the code, the local date and time
// of the check ("12345674_2027-01-03_011504"). What a file name should not hold (a slash, a
// space, a control character) becomes '_'.
std::string RecordFileStem(const CheckRecord& record);
inline constexpr const char* kRecordExtension = ".pdf";

// The page, in the user's language, with a copy of `picture` (the result box's).
record::Page RecordPage(const CheckRecord& record, const gfx::Bitmap& picture);

// "2027-01-03 01:15:04 EET (UTC+02:00)": the local time with its zone, as the record shows it.
std::string LocalTimeWithZone(std::chrono::system_clock::time_point at);

// Writes `pdf` at the path the user chose, as a new file: with "-2", "-3"... before the
// extension where a file of that name exists. Returns the path written; throws os::WriteError.
std::string WriteRecordAt(const std::string& path, std::string_view pdf);

// Writes the record as a new PDF file in `dir`, never over another file.
SavedRecord SaveRecordIn(const std::string& dir, const CheckRecord& record,
                         const gfx::Bitmap& picture);
