// What a whole lookup leaves on disk: the program run with its home and every folder of the
// user's (configuration, cache, data, state, runtime) pointed at empty temporary folders, with
// and without a runtime folder, against the stand-in; after it is closed or ended by SIGTERM
// only dconf's notice file, the one the user's guide names, may be there.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ChildProcess.h"
#include "Wait.h"
#include "XDisplay.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Whether the runtime folder is set, and whether the program ends by its window's closing or by
// SIGTERM.
class NothingLeftOnDisk : public testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pelvorik-disk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* folder : {"home", "config", "cache", "data", "state", "runtime"})
      fs::create_directory(root_ / folder);
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Every path below the root that the test did not make itself, relative to the root.
  std::set<std::string> Written() const {
    std::set<std::string> written;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
      const std::string path = fs::relative(entry.path(), root_).string();
      if (path.find('/') != std::string::npos) written.insert(path);
    }
    return written;
  }

  fs::path root_;
};

TEST_P(NothingLeftOnDisk, AfterAWholeLookupButDconfsNoticeFile) {
  const auto [runtimeSet, bySignal] = GetParam();
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--print-posts"});
  const std::string host = StartStandin(standin);
  std::map<std::string, std::string> env = {{"PELVORIK_SITE", "http://" + host},
                                            {"HOME", (root_ / "home").string()},
                                            {"XDG_CONFIG_HOME", (root_ / "config").string()},
                                            {"XDG_CACHE_HOME", (root_ / "cache").string()},
                                            {"XDG_DATA_HOME", (root_ / "data").string()},
                                            {"XDG_STATE_HOME", (root_ / "state").string()}};
  std::vector<std::string> unset;
  if (runtimeSet)
    env["XDG_RUNTIME_DIR"] = (root_ / "runtime").string();
  else
    unset.push_back("XDG_RUNTIME_DIR");
  // Without a runtime folder the engine and dconf take the cache folder instead.
  const std::string runtime = runtimeSet ? "runtime" : "cache";

  ChildProcess program(PELVORIK_PATH, {"12345674"}, env, unset);
  // No captcha on this site: the form goes by itself, and the result follows.
  EXPECT_EQ(standin.ReadLine(30000), "POST /agenticod.html cod=12345674");
  XDisplay display;
  WindowBox window;
  ASSERT_TRUE(WaitFor(
      [&] {
        window = display.FindWindow("Tarvendo", program.Pid());
        return window && window.height > 100;
      },
      10000))
      << "the result was not shown";
  // The engine's description of the page process's sandbox, while the program runs.
  const std::string sandbox = runtime + "/.flatpak/webkit-" + std::to_string(program.Pid()) + "-";
  bool sandboxSeen = false;
  for (const std::string& path : Written()) sandboxSeen |= path.rfind(sandbox, 0) == 0;
  RecordProperty("sandbox_info_seen", sandboxSeen ? "yes" : "no");

  if (bySignal)
    kill(program.Pid(), SIGTERM);
  else
    display.Close(window.id);
  ASSERT_EQ(program.Wait(10000), 0);
  const std::set<std::string> allowed = {runtime + "/dconf", runtime + "/dconf/user"};
  for (const std::string& path : Written())
    EXPECT_TRUE(allowed.count(path)) << path << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolder, NothingLeftOnDisk,
                         testing::Combine(testing::Bool(), testing::Bool()), [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Set" : "Unset") +
                                  (std::get<1>(info.param) ? "EndedBySigterm" : "Closed");
                         });

}  // namespace
