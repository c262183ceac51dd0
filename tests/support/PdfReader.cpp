/*
 * Runs poppler's command-line tools on a PDF and turns what they print or write into values that
 * tests can compare, and makes folders in which writing fails. Output starts a tool and returns
 * its standard output; Text, Info and PicturesPerInch parse that, while Pictures has the tool
 * write PNG files into a ScratchFolder and decodes them. The refusing folders lie inside a
 * caller's ScratchFolder under fixed names, which its destructor unmounts and removes, so that
 * object must outlive their use.
 */
#include "PdfReader.h"

#include <cairo.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "gfx/Cairo.h"

extern char** environ;

namespace pdf_testing {
namespace {

// The tool's standard output; throws when it fails.
std::string Output(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  // posix_spawnp takes pointers to writable strings, hence the copy; storage must not change once
  // its pointers are in argv.
  std::vector<std::string> storage = args;
  for (auto& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds the write end open, the loop below would never see end of file.
  close(out[1]);
  std::string text;
  char buffer[4096];
  // Read to the end before waiting: a tool that prints more than the pipe holds blocks until
  // someone reads, and would never exit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  int status = 0;
  // After a failed spawn the test stops at its first part, so waitpid is not called with pid -1,
  // which would wait for any child.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " failed on " + args.back());
  return text;
}

bool OwnMounts() {
  const char* own = std::getenv("PELVORIK_TEST_OWN_MOUNTS");
  return own && std::string(own) == "1";
}

// Whether a file can be made in `dir` now.
bool Writable(const std::string& dir) {
  const std::string probe = dir + "/probe";
  // O_EXCL refuses a file that already exists, so the unlink below removes only what this call
  // made.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace

std::string Text(const std::string& pdf) {
  std::istringstream words(Output({"pdftotext", "-enc", "UTF-8", pdf, "-"}));
  // Reading word by word drops line breaks as well as the form feeds that pdftotext puts after
  // pages.
  std::string text, word;
  while (words >> word) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::map<std::string, std::string> Info(const std::string& pdf) {
  std::map<std::string, std::string> info;
  std::istringstream lines(Output({"pdfinfo", "-isodates", pdf}));
  for (std::string line; std::getline(lines, line);) {
    // Only the first colon splits the line, so values may hold colons: "Title:   A: b" gives the
    // key "Title" and the value "A: b". A key without a value is kept with an empty string.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    info[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return info;
}

std::vector<gfx::Bitmap> Pictures(const std::string& pdf) {
  ScratchFolder folder;
  Output({"pdfimages", "-png", pdf, folder.Path() + "/picture"});
  std::vector<gfx::Bitmap> pictures;
  // pdfimages pads the numbers in its file names with zeros, so sorted names follow the order of
  // extraction while the numbers have equal length.
  for (const std::string& name : folder.Files()) {
    const gfx::SurfacePtr png(
        cairo_image_surface_create_from_png((folder.Path() + "/" + name).c_str()));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("unreadable " + name);
    gfx::Bitmap picture(cairo_image_surface_get_width(png.get()),
                        cairo_image_surface_get_height(png.get()));
    // Painting converts the pixel format cairo chose for the PNG to the Bitmap's own; the flush
    // completes the drawing before pixels are read directly.
    const gfx::ContextPtr cr(cairo_create(picture.Surface()));
    cairo_set_source_surface(cr.get(), png.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(picture.Surface());
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

std::vector<std::pair<int, int>> PicturesPerInch(const std::string& pdf) {
  std::vector<std::pair<int, int>> resolutions;
  std::istringstream lines(Output({"pdfimages", "-list", pdf}));
  std::string line;
  // Two lines of column names and rules; then page, num, type, width, height, color, comp,
  // bpc, enc, interp, object, ID, x-ppi, y-ppi, size, ratio.
  for (int skipped = 0; skipped < 2 && std::getline(lines, line); ++skipped) {
  }
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    std::vector<std::string> column;
    for (std::string word; columns >> word;) column.push_back(word);
    // Counted from 0, object and ID are columns 10 and 11, so x-ppi is 12 and y-ppi 13. Lines with
    // fewer than 14 words are passed over.
    if (column.size() >= 14) resolutions.emplace_back(std::stoi(column[12]), std::stoi(column[13]));
  }
  return resolutions;
}

// Sizes are compared first, so that reading b at a's coordinates stays within b. The scan goes row
// by row, and an empty string means equal.
std::string PictureDifference(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return std::to_string(a.Width()) + " x " + std::to_string(a.Height()) + " against " +
           std::to_string(b.Width()) + " x " + std::to_string(b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y))
        return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelvorik-record-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A mount left inside goes first, or the removal stops at it.
  for (const char* inner : {"/read-only", "/full"}) umount2((path_ + inner).c_str(), MNT_DETACH);
  // A user who is not root cannot remove files from a folder of mode 0555, so its owner gets all
  // rights back first. The error code takes the failure when no such folder was made.
  std::filesystem::permissions(path_ + "/read-only", std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

RefusingFolder ReadOnlyFolder(const ScratchFolder& under) {
  RefusingFolder folder{under.Path() + "/read-only", ""};
  mkdir(folder.path.c_str(), 0755);
  if (OwnMounts()) {
    // The first mount ignores the read-only flag for a bind, so the folder is bound onto itself
    // and then remounted read-only.
    if (mount(folder.path.c_str(), folder.path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0)
      folder.why = "the read-only bind mount failed";
  } else if (geteuid() != 0) {
    chmod(folder.path.c_str(), 0555);
  } else {
    folder.why = "root writes to any folder, and this run has no mounts of its own";
  }
  // The outcome is tried out, since a process with the right capabilities can write despite mode
  // 0555.
  if (folder.why.empty() && Writable(folder.path)) folder.why = "the folder still takes files";
  return folder;
}

RefusingFolder FullFolder(const ScratchFolder& under) {
  RefusingFolder folder{under.Path() + "/full", ""};
  mkdir(folder.path.c_str(), 0755);
  // File modes cannot imitate a full disk, so without mounts the folder stays an ordinary one and
  // callers must look at why. On the tmpfs, files can still be created; it is data beyond its 4
  // KiB that fails.
  if (!OwnMounts())
    folder.why = "a full file system needs a mount, and this run has no mounts of its own";
  else if (mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=4k,nr_inodes=16") != 0)
    folder.why = "the tmpfs mount failed";
  return folder;
}

}  // namespace pdf_testing
