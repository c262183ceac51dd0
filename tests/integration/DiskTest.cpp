// What a whole lookup leaves on disk: the program run with its home and every folder of the
// user's (configuration, cache, data, state, runtime) pointed at empty temporary folders, with
// and without a runtime folder, against the stand-in. It runs as on a desktop: on a session bus
// of the test's own, with the accessibility bus already running and the toolkit's bridge to it
// loaded. What those services write is taken before the program starts; after it is closed or
// ended by SIGTERM, of the rest only what the user's guide names may be there: dconf's notice
// file and the engine's bus proxies' sockets in `webkitgtk/`.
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
  // The services may still be removing their sockets as they end.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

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

// What the engine leaves, which the user's guide lists: its folder for the sockets of the bus
// proxies it puts between the sandboxed page process and the session and accessibility buses
// (without a runtime folder, a socket to the accessibility bus of a fixed name).
bool EnginesProxySocket(const std::string& path, const std::string& runtime) {
  const std::string folder = runtime + "/webkitgtk";
  if (path == folder) return true;
  if (path.rfind(folder + "/", 0) != 0) return false;
  const std::string name = path.substr(folder.size() + 1);
  return name.rfind("bus-proxy-", 0) == 0 || name.rfind("a11y-proxy-", 0) == 0 ||
         name == "at-spi-bus";
}

std::string Listed(const std::set<std::string>& paths) {
  std::string listed;
  for (const std::string& path : paths) listed += (listed.empty() ? "" : " ") + path;
  return listed.empty() ? "nothing" : listed;
}

TEST_P(NothingLeftOnDisk, AfterAWholeLookupButWhatTheGuideNames) {
  const auto [runtimeSet, bySignal] = GetParam();
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha", "--print-posts"});
  const std::string host = StartStandin(standin);
  std::map<std::string, std::string> env = {{"HOME", (root_ / "home").string()},
                                            {"XDG_CONFIG_HOME", (root_ / "config").string()},
                                            {"XDG_CACHE_HOME", (root_ / "cache").string()},
                                            {"XDG_DATA_HOME", (root_ / "data").string()},
                                            {"XDG_STATE_HOME", (root_ / "state").string()}};
  std::vector<std::string> unset;
  if (runtimeSet)
    env["XDG_RUNTIME_DIR"] = (root_ / "runtime").string();
  else
    unset.push_back("XDG_RUNTIME_DIR");
  // Without a runtime folder the engine, dconf and the accessibility bus take the cache folder
  // instead.
  const std::string runtime = runtimeSet ? "runtime" : "cache";

  // The desktop's services, with the same folders: the session bus, and the accessibility bus
  // that a desktop session starts at login.
  unset.push_back("DBUS_SESSION_BUS_ADDRESS");
  ChildProcess bus("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"}, env,
                   unset);
  const std::string address = bus.ReadLine(20000);
  ASSERT_EQ(address.rfind("unix:", 0), 0u) << "the session bus did not start: " << address;
  env["DBUS_SESSION_BUS_ADDRESS"] = address;
  unset.pop_back();
  ChildProcess a11y("/usr/bin/dbus-send",
                    {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                     "org.a11y.Bus.GetAddress"},
                    env, unset);
  ASSERT_EQ(a11y.Wait(30000), 0) << "the accessibility bus did not start";
  const std::set<std::string> services = Written();
  RecordProperty("services_wrote", Listed(services));

  env["PELVORIK_SITE"] = "http://" + host;
  // The toolkit's bridge to the accessibility bus, as on a desktop.
  unset.push_back("NO_AT_BRIDGE");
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
  std::set<std::string> left;
  for (const std::string& path : Written())
    if (!services.count(path)) left.insert(path);
  std::printf("the services wrote %s; the program and its engine left %s\n",
              Listed(services).c_str(), Listed(left).c_str());
  RecordProperty("program_left", Listed(left));
  for (const std::string& path : left)
    EXPECT_TRUE(allowed.count(path) || EnginesProxySocket(path, runtime))
        << path << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolder, NothingLeftOnDisk,
                         testing::Combine(testing::Bool(), testing::Bool()), [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Set" : "Unset") +
                                  (std::get<1>(info.param) ? "EndedBySigterm" : "Closed");
                         });

}  // namespace
