// The built program on GTK's Wayland backend, under a headless compositor started here, with
// no X display to fall back to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"

using namespace testing_support;

namespace {

// A private runtime directory, as a Wayland session has; removed with everything in it.
class RuntimeDir {
 public:
  RuntimeDir() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "pelvorik-wayland-XXXXXX").string();
    if (mkdtemp(templ.data())) path_ = templ;
  }
  ~RuntimeDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

bool WaitForFile(const std::string& path, int limitMs) {
  for (int waited = 0; waited < limitMs; waited += 50) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(Wayland, TheWindowRunsOnTheCompositorAndSubmitsByItself) {
  RuntimeDir runtime;
  ASSERT_FALSE(runtime.Path().empty());
  const std::string socket = "pelvorik-test";
  // Weston of Debian 12 names its memory-only backend headless-backend.so.
  ChildProcess weston(WESTON_PATH,
                      {"--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0",
                       "--no-config", "--log=" + runtime.Path() + "/weston.log"},
                      {{"XDG_RUNTIME_DIR", runtime.Path()}});
  ASSERT_TRUE(WaitForFile(runtime.Path() + "/" + socket, 10000)) << "weston did not start";

  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--log-submissions"});
  const std::string host = StartStandin(standin);
  ChildProcess program(PELVORIK_PATH, {"12345674"},
                       {{"XDG_RUNTIME_DIR", runtime.Path()},
                        {"WAYLAND_DISPLAY", socket},
                        {"GDK_BACKEND", "wayland"},
                        {"DISPLAY", ""},
                        {"PELVORIK_SITE", "http://" + host}});

  // The window was shown (its show handler arms the captcha step) and, finding no captcha,
  // the program submitted the code without a click.
  EXPECT_EQ(standin.ReadLine(30000), "submitted cod=12345674");
  // Still running: it has not fallen over on the way.
  EXPECT_EQ(program.Wait(0), -1);
}

}  // namespace
