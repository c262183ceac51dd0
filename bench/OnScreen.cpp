#include "OnScreen.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "jpeg/Jpeg.h"
#include "net/HttpGet.h"

namespace bench {
namespace {

// Compares the three low bytes one by one and ignores the top byte. With tolerance 24, channels
// 255 and 231 match, 255 and 230 do not.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

bool ShowsAt(const testing_support::ScreenPixels& screen, const Picture& picture, int left, int top,
             int tolerance) {
  // The middle first: a picture's corners are often the page's own background colour.
  const int cx = picture.width / 2, cy = picture.height / 2;
  if (!Near(screen.At(left + cx, top + cy), picture.rgb[cy * picture.width + cx], tolerance))
    return false;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (!Near(screen.At(left + x, top + y), picture.rgb[y * picture.width + x], tolerance))
        return false;
  return true;
}

}  // namespace

Picture FetchPicture(const std::string& url) {
  const jpeg::Picture decoded = jpeg::Decode(net::HttpGet(url, {"image/jpeg", "bench"}, 10000));
  Picture picture{decoded.width, decoded.height, {}};
  for (int i = 0; i < decoded.width * decoded.height; ++i) {
    const std::uint8_t* p = &decoded.rgb[3 * i];
    // Red goes highest: bytes 18, 52, 86 become 0x123456. Near compares byte with byte, so screen
    // pixels must use the same order.
    picture.rgb.push_back(std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
  }
  return picture;
}

bool Shows(const testing_support::ScreenPixels& screen, const Picture& picture, int tolerance) {
  // The bounds include a picture flush with the far edges; one larger than the grab gives no
  // offsets and so false.
  for (int top = 0; top + picture.height <= screen.height; ++top)
    for (int left = 0; left + picture.width <= screen.width; ++left)
      if (ShowsAt(screen, picture, left, top, tolerance)) return true;
  return false;
}

double MsUntilShown(testing_support::XDisplay& display, int pid, const Picture& picture,
                    std::chrono::steady_clock::time_point start, int limitMs,
                    testing_support::WindowBox* window) {
  // Tolerant of a browser's own colour rounding; the picture is specific enough not to be found
  // by chance.
  return MsUntil(
      display, pid,
      [&](const testing_support::ScreenPixels& screen) { return Shows(screen, picture, 24); },
      start, limitMs, window);
}

double MsUntilPainted(testing_support::XDisplay& display, int pid, std::uint32_t colour, int pixels,
                      std::chrono::steady_clock::time_point start, int limitMs,
                      testing_support::WindowBox* window) {
  return MsUntil(
      display, pid,
      [&](const testing_support::ScreenPixels& screen) {
        int seen = 0;
        for (const std::uint32_t rgb : screen.rgb)
          if (Near(rgb, colour, 8) && ++seen >= pixels) return true;
        return false;
      },
      start, limitMs, window);
}

double MsUntil(testing_support::XDisplay& display, int pid,
               const std::function<bool(const testing_support::ScreenPixels&)>& seen,
               std::chrono::steady_clock::time_point start, int limitMs,
               testing_support::WindowBox* window) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = start + std::chrono::milliseconds(limitMs);
  while (Clock::now() < deadline) {
    if (const testing_support::WindowBox box = display.FindWindowOf(pid)) {
      const testing_support::ScreenPixels screen =
          display.Grab(box.x, box.y, box.width, box.height);
      if (seen(screen)) {
        if (window) *window = box;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
    }
    // A look costs about a millisecond; this is what the figures may lag by.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

std::vector<Peer> Peers(const std::string& url, const std::string& dir, std::string& skipped) {
  const std::vector<Peer> known = {
      // Debian's, on the same engine as the program.
      {"surf", "surf", {url}, {}},
      // GNOME Web, the same engine again: a private instance keeps no profile between runs. Its
      // page process talks to it over the session bus, which the engine's sandbox does not let
      // through as root.
      {"GNOME Web",
       "epiphany-browser",
       {"--private-instance", url},
       {{"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1"}, {"NO_AT_BRIDGE", "1"}}},
      // Its own sandbox needs a user other than root; the profile lives in `dir`.
      {"Chromium",
       "chromium",
       {"--no-sandbox", "--no-first-run", "--no-default-browser-check", "--disable-sync",
        "--user-data-dir=" + dir + "/chromium", url},
       {}},
  };
  std::vector<Peer> found;
  std::string missing;
  const bool sessionBus = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
  for (Peer peer : known) {
    const std::string path = Installed(peer.path);
    if (path.empty()) {
      missing += (missing.empty() ? "" : ", ") + peer.name + " (" + peer.path + ")";
      continue;
    }
    if (peer.path == "epiphany-browser" && !sessionBus) {
      missing += (missing.empty() ? "" : ", ") + peer.name + " (no session bus: run the bench " +
                 "under dbus-run-session)";
      continue;
    }
    peer.path = path;
    found.push_back(std::move(peer));
  }
  skipped = missing.empty() ? "" : "skipped: " + missing + " (scripts/setup --bench installs them)";
  return found;
}

std::string Installed(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace bench
