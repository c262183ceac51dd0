// The answer to a submission as data: what the line for calling programs and the user's copy
// hold, read from the answer page in one go.
#pragma once

#include <string>
#include <vector>

#include "LookupPage.h"
#include "dom/Interfaces.h"

struct AnswerField {
  std::string label, value;
  bool operator==(const AnswerField&) const = default;
};

struct Answer {
  // Bounds in bytes of UTF-8, each cut at a character's end.
  // The page's bounds, in bytes here rather than in code units.
  static constexpr std::size_t kMaxPiece =
      dom::PageContent::kMaxPiece;  // a label, a value, the title
  static constexpr std::size_t kMaxText = dom::PageContent::kMaxText;

  std::string url, title;
  std::vector<AnswerField> fields;  // at most dom::PageContent::kMaxPairs
  std::string text;
  // The answer asks for the captcha again: a form with a captcha field, and no fields.
  bool captchaAgain = false;
};

// Reads what `document` shows; a form with `page`'s captcha field asks for the captcha again.
// Lone surrogates become U+FFFD; U+0000 stays.
Answer ReadAnswer(dom::Document& document, const LookupPage& page);

// What the user copies: the fields as "Label: value" lines, or the text when there are none.
std::string CopyText(const Answer& answer);

// Where the record of an answer went (--save-dir): the file's path, or why none was written;
// both empty when no record was asked for.
struct SavedRecord {
  std::string path, error;
};

// The JSON lines for calling programs, without a line end: an answer that came (with "saved" or
// "saved_error" when a record was asked for), and a step that failed with the message the user
// was shown. `step` names the step; `status` is the HTTP status of the site's answer that the
// failure tells of, 0 when none.
std::string AnswerLine(const std::string& cif, const Answer& answer, const SavedRecord& saved = {});
std::string FailedLine(const std::string& cif, const std::string& step, int status,
                       const std::string& message);

// `text` cut to at most `limit` bytes, at the end of a UTF-8 character.
std::string CutUtf8(std::string text, std::size_t limit);
