// When a program's window shows a given picture, seen on the X screen as the user sees it: the
// same test for the program and for a browser showing the same page.
#pragma once

#include <chrono>
#include <cstdint>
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

// The path of an installed program, or empty.
std::string Installed(const std::string& name);

}  // namespace bench
