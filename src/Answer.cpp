#include "Answer.h"

#include "dom/Strings.h"
#include "json/JsonLine.h"

std::string CutUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // The first byte to be dropped, in range because the text is longer than the limit. For bytes 61
  // C3 A9 and limit 2 it is A9, a continuation byte, so the cut moves back to 1 and drops the
  // whole character.
  std::size_t end = limit;
  // Back to the first byte of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

Answer ReadAnswer(dom::Document& document, const LookupPage& page) {
  const dom::PageContent content = document.Content(dom::ToWide(page.captchaField));
  Answer answer;
  answer.url = dom::ToAnsi(document.URL());
  answer.title = CutUtf8(dom::ToAnsi(content.title), Answer::kMaxPiece);
  for (const dom::LabelValue& pair : content.pairs) {
    if (answer.fields.size() == dom::PageContent::kMaxPairs) break;
    answer.fields.push_back({CutUtf8(dom::ToAnsi(pair.label), Answer::kMaxPiece),
                             CutUtf8(dom::ToAnsi(pair.value), Answer::kMaxPiece)});
  }
  answer.text = CutUtf8(dom::ToAnsi(content.text), Answer::kMaxText);
  // A wrong code brings the search form back; data beside a new search form is a result.
  answer.captchaAgain = content.captchaField && answer.fields.empty();
  return answer;
}

std::string CopyText(const Answer& answer) {
  if (answer.fields.empty()) return answer.text;
  std::string text;
  for (const AnswerField& field : answer.fields) {
    // Every line holds at least ": ", so the text is empty only before the first field.
    if (!text.empty()) text += '\n';
    text += field.label + ": " + field.value;
  }
  return text;
}

std::string AnswerLine(const std::string& cif, const Answer& answer, const SavedRecord& saved) {
  json::ObjectLine line;
  line.Member("cif", cif);
  line.Member("outcome", answer.captchaAgain ? "captcha-again" : "result");
  line.Member("url", answer.url);
  line.Member("title", answer.title);
  line.BeginArray("fields");
  for (const AnswerField& field : answer.fields) {
    line.BeginObject();
    line.Member("label", field.label);
    line.Member("value", field.value);
    line.EndObject();
  }
  line.EndArray();
  line.Member("text", answer.text);
  if (!saved.path.empty()) line.Member("saved", saved.path);
  if (!saved.error.empty()) line.Member("saved_error", saved.error);
  return line.Text();
}

std::string FailedLine(const std::string& cif, const std::string& step, int status,
                       const std::string& message) {
  json::ObjectLine line;
  line.Member("cif", cif);
  line.Member("outcome", "failed");
  line.Member("step", step);
  if (status > 0) line.Number("status", status);
  line.Member("message", message);
  return line.Text();
}
