// When a program's window shows a given picture, seen on the X screen as the user sees it: the
// same test for the program and for a browser showing the same page.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "XDisplay.h"

namespace bench {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
};

// The picture the site serves at `url` (a JPEG), decoded.
Picture FetchPicture(const std::string& url);

// Whether `picture` stands whole somewhere in `screen`, each channel within `tolerance`.
bool Shows(const testing_support::ScreenPixels& screen, const Picture& picture, int tolerance);

// Milliseconds from `start` until a window of process `pid` shows `picture` whole, looked at
// every few milliseconds; a negative value when it did not within `limitMs`. `window` gets the
// window's box.
double MsUntilShown(testing_support::XDisplay& display, int pid, const Picture& picture,
                    std::chrono::steady_clock::time_point start, int limitMs,
                    testing_support::WindowBox* window = nullptr);

// The same until the window holds at least `pixels` pixels of `colour` (0xRRGGBB), which
// stays true of a block of it scaled a little, as a picture that is found whole would not.
double MsUntilPainted(testing_support::XDisplay& display, int pid, std::uint32_t colour, int pixels,
                      std::chrono::steady_clock::time_point start, int limitMs,
                      testing_support::WindowBox* window = nullptr);

// The same until `seen` holds of the window's pixels.
double MsUntil(testing_support::XDisplay& display, int pid,
               const std::function<bool(const testing_support::ScreenPixels&)>& seen,
               std::chrono::steady_clock::time_point start, int limitMs,
               testing_support::WindowBox* window = nullptr);

// The path of an installed program, or empty.
std::string Installed(const std::string& name);

// A browser that the benches measure the program against, started on one page.
struct Peer {
  std::string name;
  std::string path;
  std::vector<std::string> args;  // the page's address last
  std::map<std::string, std::string> env;
};

// The peers installed here, each started to show `url` with a profile of its own in `dir` (so
// that no earlier run's state counts); `skipped` gets a line naming those that are missing.
std::vector<Peer> Peers(const std::string& url, const std::string& dir, std::string& skipped);

}  // namespace bench
