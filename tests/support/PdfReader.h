// A PDF read back as its readers see it, through poppler's tools: its text, its information and
// the pictures it holds. Needs no display.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"

namespace pdf_testing {

// The text as pdftotext extracts it, with every run of white space made one space: what a
// search in a reader finds.
std::string Text(const std::string& pdf);

// What pdfinfo says ("Title", "Subject", "CreationDate" as ISO 8601, "Pages", "Page size"...).
std::map<std::string, std::string> Info(const std::string& pdf);

// The pictures as they are stored in the file, in page order (pdfimages -png).
std::vector<gfx::Bitmap> Pictures(const std::string& pdf);

// Each picture's resolution on the page as pdfimages -list gives it, x then y pixels per inch.
std::vector<std::pair<int, int>> PicturesPerInch(const std::string& pdf);

// Every pixel of `a` equals that of `b`, and they have one size; where they differ, says where.
std::string PictureDifference(const gfx::Bitmap& a, const gfx::Bitmap& b);

// A new empty folder under the test's temporary folder, removed with what it holds when the
// object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  // The names of the files it holds, sorted.
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};

// Folders where writing fails. Made as this run's user can: with mounts when the test program
// runs in a mount namespace of its own (tests/support/own-mounts), or, for a user who is not
// root, through the folder's mode. `why` says why it could not be made, else it is empty.
struct RefusingFolder {
  std::string path, why;
};
RefusingFolder ReadOnlyFolder(const ScratchFolder& under);
// A file system of one page: any record fills it.
RefusingFolder FullFolder(const ScratchFolder& under);

}  // namespace pdf_testing
