#include "ui/Memo.h"

namespace ui {

Memo::Memo(const std::vector<std::string>& lines) { SetLines(lines); }

// Every line ends with a line break, so an empty line and no line stay distinct.
std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  const std::string text = get_buffer()->get_text();
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  // The text view holds neither U+0000 nor bytes that are not UTF-8 (it would refuse the whole
  // text); such a line from a page shows U+FFFD in their place.
  std::string shown;
  for (const char c : text) shown += c == '\0' ? std::string("\xEF\xBF\xBD") : std::string(1, c);
  if (!g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr)) {
    char* valid = g_utf8_make_valid(shown.data(), static_cast<gssize>(shown.size()));
    shown = valid;
    g_free(valid);
  }
  get_buffer()->set_text(shown);
}

void Memo::Append(const std::string& line) {
  auto lines = Lines();
  lines.push_back(line);
  SetLines(lines);
}

}  // namespace ui
