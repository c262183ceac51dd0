// A list of fiscal codes checked in one sitting (--codes): read from a file or standard input,
// then walked code by code, with the lines that tell calling programs what became of each.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

struct ListedCode {
  std::string code;     // as the site takes it (NormalFiscalCode)
  int line = 0;         // where it stands in the list, from 1
  std::string problem;  // why it fails the check digit; empty when it passes
};

struct CodeListRead {
  std::vector<ListedCode> codes;
  std::string error;  // non-empty: the list is refused, for the user to read
};

// Bounds of a list, so that a wrong file (a picture, a log) is refused before any window opens.
inline constexpr std::size_t kMaxListedCodes = 10000;
inline constexpr std::size_t kMaxListLine = 1024;  // bytes, without the line end

// One code a line; blank lines and lines beginning with '#' are skipped; the code is a line's
// first field up to a comma, a semicolon or a tab (a spreadsheet's column), its surrounding
// double quotes and spaces left out. `name` names the list in the refusal.
CodeListRead ReadCodeList(std::istream& in, const std::string& name);
// The list in the file at `path`, or on standard input for "-".
CodeListRead ReadCodeList(const std::string& path);

// The lines of a list run beside those of the submissions, without a line end.
std::string InvalidLine(const ListedCode& code);
std::string SkippedLine(const std::string& cif);
std::string CancelledLine(const std::string& cif);

// Where the window stands in a list, and what each code came to. Every code ends with one
// line of its own: its result, "invalid", "skipped" or "cancelled"; captcha-again and failed
// outcomes come before it. `lines` takes each of those lines; it may be empty.
class CodeWalk {
 public:
  using Lines = std::function<void(const std::string&)>;
  CodeWalk(std::vector<ListedCode> codes, Lines lines);

  // Passes the codes that fail the check from the start; false when none is left.
  bool Start();
  // The code the window looks up now; empty at the end.
  const std::string& Current() const;
  // The current code's place, from 1, and the list's length (codes, invalid ones included).
  std::size_t Position() const { return index_ < codes_.size() ? index_ + 1 : codes_.size(); }
  std::size_t Size() const { return codes_.size(); }
  bool AtEnd() const { return index_ >= codes_.size(); }

  // A result came for the current code: the retry takes the next one. When only codes that
  // fail the check remain, they are passed at once and the walk is at its end.
  void Result();
  void Failed() { ++failures_; }
  // For the retry: moves on when the current code has its result, or when `skip` gives it up
  // (its "skipped" line); the same code again otherwise. False at the end.
  bool Next(bool skip);
  // The window closed: each code not finished gets its "cancelled" line.
  void Cancel();

  std::size_t Results() const { return results_; }
  std::size_t Invalid() const { return invalid_; }
  std::size_t Failures() const { return failures_; }
  std::size_t Skipped() const { return skipped_; }

 private:
  void Tell(const std::string& line);
  void PassInvalid();
  bool OnlyInvalidAfterCurrent() const;

  std::vector<ListedCode> codes_;
  Lines lines_;
  std::size_t index_ = 0;
  bool finished_ = false;  // the current code has its result
  std::size_t results_ = 0, invalid_ = 0, failures_ = 0, skipped_ = 0;
};
