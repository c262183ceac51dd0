#include "os/NewFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "l10n/Translate.h"

namespace os {
namespace {

// More names than any folder of records holds for one second.
constexpr int kMaxSuffix = 1000;

std::string Reason(int error) {
  char buffer[256];
  // The GNU form returns the text, which may or may not be the buffer.
  return strerror_r(error, buffer, sizeof buffer);
}

[[noreturn]] void Fail(const std::string& dir, int error) {
  // TRANSLATORS: %s are a folder and the system's reason, as "No space left on device".
  throw WriteError(
      l10n::Format(_("The file could not be written in %s: %s."), {dir, Reason(error)}));
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A file descriptor closed exactly once, on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Close reports the last write's failure on some file systems (NFS, full quotas).
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// Creates the temporary file; its mode is what the user's umask leaves of 0666, as for any new
// file, so the record keeps it after the rename.
int CreateTemporary(const std::string& dir, const std::string& name, std::string& path) {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
    path = Join(dir, "." + name + "." + tag + ".part");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// 0 once every byte is written, else the system's error.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Gives `from` the name `to` unless `to` exists; false (errno EEXIST) when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the atomic form: a hard link also fails on a name that exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string WriteNewFile(const std::string& dir, const std::string& stem, const std::string& ext,
                         std::string_view bytes) {
  std::string temporary;
  Descriptor fd(CreateTemporary(dir, stem + ext, temporary));
  if (fd.get() < 0) Fail(dir, errno);
  int error = WriteAll(fd.get(), bytes);
  // On disk before it has its name: a crash never leaves a record cut short under that name.
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (!error && fd.Close() != 0) error = errno;
  for (int suffix = 1; !error; ++suffix) {
    if (suffix > kMaxSuffix) {
      error = EEXIST;
      break;
    }
    const std::string name = suffix == 1 ? stem + ext : stem + "-" + std::to_string(suffix) + ext;
    const std::string path = Join(dir, name);
    if (RenameNoReplace(temporary, path)) return path;
    if (errno != EEXIST) error = errno;
  }
  ::unlink(temporary.c_str());
  Fail(dir, error);
}

}  // namespace os
