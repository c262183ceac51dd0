// The built program on GTK's Wayland backend, under a headless compositor started here, with
// no X display to fall back to.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PrivateDisplay.h"

using namespace testing_support;

namespace {

TEST(Wayland, TheWindowRunsOnTheCompositorAndSubmitsByItself) {
  PrivateWaylandCompositor compositor(1280, 1024);

  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--print-posts"});
  const std::string host = StartStandin(standin);
  ChildProcess program(PELVORIK_PATH, {"12345674"},
                       {{"XDG_RUNTIME_DIR", compositor.RuntimeDir()},
                        {"WAYLAND_DISPLAY", compositor.Name()},
                        {"GDK_BACKEND", "wayland"},
                        {"DISPLAY", ""},
                        {"PELVORIK_SITE", "http://" + host}});

  // The window was shown (its show handler arms the captcha step) and, finding no captcha,
  // the program submitted the code without a click.
  EXPECT_EQ(standin.ReadLine(30000), "POST /agenticod.html cod=12345674");
  // Still running: it has not fallen over on the way.
  EXPECT_EQ(program.Wait(0), -1);
}

}  // namespace
