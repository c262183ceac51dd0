#include "CodeList.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "FiscalCode.h"
#include "json/JsonLine.h"
#include "l10n/Translate.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The code of one line of the list; `skipped` when the line holds none.
std::string_view CodeOf(std::string_view line, bool& skipped) {
  const std::string_view whole = Trimmed(line);
  skipped = whole.empty() || whole.front() == '#';
  std::string_view field = whole.substr(0, whole.find_first_of(",;\t"));
  field = Trimmed(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    field = Trimmed(field.substr(1, field.size() - 2));
  return field;
}

std::string Line(const std::string& cif, const char* outcome, const std::string& message = {}) {
  json::ObjectLine line;
  line.Member("cif", cif);
  line.Member("outcome", outcome);
  if (!message.empty()) line.Member("message", message);
  return line.Text();
}

}  // namespace

CodeListRead ReadCodeList(std::istream& in, const std::string& name) {
  CodeListRead read;
  std::streambuf& bytes = *in.rdbuf();
  std::string line;
  int number = 0;
  bool more = true;
  while (more) {
    line.clear();
    ++number;
    // Byte by byte, so that a file without line ends is refused after 1 KiB, not read whole.
    for (;;) {
      const int c = bytes.sbumpc();
      if (c == std::char_traits<char>::eof()) {
        more = false;
        break;
      }
      if (c == '\n') break;
      line += static_cast<char>(c);
      // One byte more than a line may hold, beside a carriage return, is enough to refuse it.
      if (line.size() > kMaxListLine + 1) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A spreadsheet's export may begin with a byte order mark.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (line.size() > kMaxListLine) {
      read.error = l10n::Format(
          _("pelvorik: %s, line %s: longer than 1 KiB; a line of the list holds one code.\n"),
          {name, std::to_string(number)});
      read.codes.clear();
      return read;
    }
    if (!more && line.empty()) break;
    bool skipped = false;
    const std::string_view field = CodeOf(line, skipped);
    if (skipped) continue;
    if (read.codes.size() == kMaxListedCodes) {
      read.error = l10n::Format(
          _("pelvorik: %s, line %s: more than 10,000 codes; a list holds at most 10,000.\n"),
          {name, std::to_string(number)});
      read.codes.clear();
      return read;
    }
    ListedCode code;
    code.code = NormalFiscalCode(field);
    code.line = number;
    code.problem = FiscalCodeProblem(code.code);
    read.codes.push_back(std::move(code));
  }
  return read;
}

CodeListRead ReadCodeList(const std::string& path) {
  if (path == "-") return ReadCodeList(std::cin, _("standard input"));
  std::error_code error;
  std::ifstream file;
  if (!std::filesystem::is_directory(path, error)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    const int number = std::filesystem::is_directory(path, error) ? EISDIR : errno;
    CodeListRead read;
    read.error =
        l10n::Format(_("pelvorik: cannot read the list %s: %s\n"), {path, std::strerror(number)});
    return read;
  }
  return ReadCodeList(file, path);
}

std::string InvalidLine(const ListedCode& code) { return Line(code.code, "invalid", code.problem); }
std::string SkippedLine(const std::string& cif) { return Line(cif, "skipped"); }
std::string CancelledLine(const std::string& cif) { return Line(cif, "cancelled"); }

CodeWalk::CodeWalk(std::vector<ListedCode> codes, Lines lines)
    : codes_(std::move(codes)), lines_(std::move(lines)) {}

void CodeWalk::Tell(const std::string& line) {
  if (lines_) lines_(line);
}

void CodeWalk::PassInvalid() {
  while (index_ < codes_.size() && !codes_[index_].problem.empty()) {
    Tell(InvalidLine(codes_[index_]));
    ++invalid_;
    ++index_;
  }
}

bool CodeWalk::Start() {
  index_ = 0;
  finished_ = false;
  PassInvalid();
  return !AtEnd();
}

const std::string& CodeWalk::Current() const {
  static const std::string none;
  return AtEnd() ? none : codes_[index_].code;
}

bool CodeWalk::OnlyInvalidAfterCurrent() const {
  for (std::size_t i = index_ + 1; i < codes_.size(); ++i)
    if (codes_[i].problem.empty()) return false;
  return true;
}

void CodeWalk::Result() {
  if (AtEnd() || finished_) return;
  finished_ = true;
  ++results_;
  if (OnlyInvalidAfterCurrent()) Next(false);
}

bool CodeWalk::Next(bool skip) {
  if (AtEnd()) return false;
  if (!finished_ && !skip) return true;
  if (!finished_) {
    Tell(SkippedLine(codes_[index_].code));
    ++skipped_;
  }
  ++index_;
  finished_ = false;
  PassInvalid();
  return !AtEnd();
}

void CodeWalk::Cancel() {
  for (std::size_t i = index_ + (finished_ ? 1 : 0); i < codes_.size(); ++i)
    Tell(CancelledLine(codes_[i].code));
  index_ = codes_.size();
  finished_ = false;
}
