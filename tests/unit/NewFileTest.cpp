// A new file: written whole under its name, never over another file, and a failure that says
// why and leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "PdfReader.h"
#include "os/NewFile.h"

using pdf_testing::ScratchFolder;

namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Larger than a pipe's or a page's worth, so that the write takes more than one call.
std::string Bytes(char tag) { return std::string(200000, tag) + "end"; }

TEST(NewFile, IsWrittenWholeUnderItsNameWithTheUsualMode) {
  ScratchFolder folder;
  const mode_t old = umask(022);
  const std::string path =
      os::WriteNewFile(folder.Path(), "12345674_2027-01-03_011504", ".pdf", Bytes('a'));
  umask(old);
  EXPECT_EQ(path, folder.Path() + "/12345674_2027-01-03_011504.pdf");
  EXPECT_EQ(Read(path), Bytes('a'));
  // No temporary file is left beside it.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"12345674_2027-01-03_011504.pdf"});
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // A folder given with its slash names the same file.
  EXPECT_EQ(os::WriteNewFile(folder.Path() + "/", "b", ".pdf", "b"), folder.Path() + "/b.pdf");
}

TEST(NewFile, NeverReplacesAFileAndTakesTheNextFreeNumber) {
  ScratchFolder folder;
  const std::string& dir = folder.Path();
  Put(dir + "/r.pdf", "first");
  Put(dir + "/r-3.pdf", "third");
  EXPECT_EQ(os::WriteNewFile(dir, "r", ".pdf", "second"), dir + "/r-2.pdf");
  EXPECT_EQ(os::WriteNewFile(dir, "r", ".pdf", "fourth"), dir + "/r-4.pdf");
  EXPECT_EQ(Read(dir + "/r.pdf"), "first");
  EXPECT_EQ(Read(dir + "/r-2.pdf"), "second");
  EXPECT_EQ(Read(dir + "/r-3.pdf"), "third");
  EXPECT_EQ(Read(dir + "/r-4.pdf"), "fourth");
  // A name taken only with another extension is free.
  EXPECT_EQ(os::WriteNewFile(dir, "r", ".txt", "text"), dir + "/r.txt");
}

// Writers that race for one name (two results in the same second, two programs on one folder)
// each get a file of their own, whole.
TEST(NewFile, WritersRacingForOneNameEachGetTheirOwnFile) {
  ScratchFolder folder;
  constexpr int kWriters = 8, kEach = 5;
  std::vector<std::vector<std::string>> written(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i)
        written[w].push_back(
            os::WriteNewFile(folder.Path(), "same", ".pdf", Bytes(static_cast<char>('a' + w))));
    });
  for (std::thread& writer : writers) writer.join();
  std::set<std::string> paths;
  for (int w = 0; w < kWriters; ++w)
    for (const std::string& path : written[w]) {
      paths.insert(path);
      EXPECT_EQ(Read(path), Bytes(static_cast<char>('a' + w))) << path;
    }
  EXPECT_EQ(paths.size(), static_cast<std::size_t>(kWriters * kEach));
  EXPECT_EQ(folder.Files().size(), static_cast<std::size_t>(kWriters * kEach));
  EXPECT_TRUE(paths.count(folder.Path() + "/same.pdf"));
  EXPECT_TRUE(paths.count(folder.Path() + "/same-40.pdf"));
}

// The message names the folder and the system's reason; nothing is left in the folder.
void ExpectRefused(const std::string& dir, int error, const ScratchFolder& folder,
                   const std::vector<std::string>& before) {
  try {
    os::WriteNewFile(dir, "r", ".pdf", Bytes('x'));
    ADD_FAILURE() << "written in " << dir;
  } catch (const os::WriteError& refused) {
    EXPECT_EQ(std::string(refused.what()),
              "The file could not be written in " + dir + ": " + std::strerror(error) + ".");
  }
  EXPECT_EQ(folder.Files(), before);
}

TEST(NewFile, AMissingFolderOrOneUnderAFileIsRefused) {
  ScratchFolder folder;
  Put(folder.Path() + "/file", "");
  const std::vector<std::string> before = folder.Files();
  ExpectRefused(folder.Path() + "/none", ENOENT, folder, before);
  ExpectRefused(folder.Path() + "/none/deeper", ENOENT, folder, before);
  ExpectRefused(folder.Path() + "/file", ENOTDIR, folder, before);
  ExpectRefused(folder.Path() + "/file/under", ENOTDIR, folder, before);
}

TEST(NewFile, AReadOnlyFolderIsRefused) {
  ScratchFolder folder;
  const pdf_testing::RefusingFolder readOnly = pdf_testing::ReadOnlyFolder(folder);
  if (!readOnly.why.empty()) GTEST_SKIP() << readOnly.why;
  const std::vector<std::string> before = folder.Files();
  ExpectRefused(readOnly.path, std::getenv("PELVORIK_TEST_OWN_MOUNTS") ? EROFS : EACCES, folder,
                before);
}

// A disk that fills during the write: the part written goes again.
TEST(NewFile, AFullFileSystemIsRefusedAndKeepsNoPart) {
  ScratchFolder folder;
  const pdf_testing::RefusingFolder full = pdf_testing::FullFolder(folder);
  if (!full.why.empty()) GTEST_SKIP() << full.why;
  ExpectRefused(full.path, ENOSPC, folder, folder.Files());
  EXPECT_TRUE(std::filesystem::is_empty(full.path));
}

}  // namespace
