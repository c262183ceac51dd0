// Looking at other programs' windows on the test display: find, measure, read pixels, close.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace testing_support {

struct WindowBox {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;  // client area, relative to the screen
  explicit operator bool() const { return id != 0; }
};

// RGB pixels of a screen rectangle, row by row, as 0xRRGGBB.
struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[y * width + x]; }
};

// Windows may go away between two requests about them (their program ends): such a request
// then fails quietly, never ending the test process with an X error.
class XDisplay {
 public:
  // The display named, or the one in DISPLAY.
  explicit XDisplay(const std::string& name = "");
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // The mapped top-level window of that title belonging to process `pid`, or an empty box.
  WindowBox FindWindow(const std::string& title, int pid);
  // All of them, in stacking order (a message box comes after the window it stands over).
  std::vector<WindowBox> FindWindows(const std::string& title, int pid);
  // The mapped top-level window of process `pid` whatever its title (a browser's changes as
  // it loads), or an empty box.
  WindowBox FindWindowOf(int pid);
  // Waits up to `limitMs` for such a window to be mapped.
  WindowBox WaitForWindow(const std::string& title, int pid, int limitMs);
  WindowBox Geometry(unsigned long id);
  // The instance part of the window's WM_CLASS, by which desktops match it to its menu entry.
  std::string ClassInstance(unsigned long id);
  // The window's property `name` (WM_TRANSIENT_FOR, _NET_WM_ICON…) as 32-bit items; empty when
  // it has none.
  std::vector<unsigned long> Property(unsigned long id, const std::string& name);
  // Through memory shared with the server where it offers that (benchmarks poll the screen, and
  // the server fills shared memory several times faster than it sends pixels down the socket),
  // else through the socket.
  ScreenPixels Grab(int x, int y, int width, int height);
  // Paints the whole screen white. The server does not repaint what a closed window leaves
  // behind, and a window shows whatever is beneath it until its program draws.
  void Wipe();
  // Asks the window to close, as a window manager's close button does.
  void Close(unsigned long id);

 private:
  struct Shared;
  std::vector<WindowBox> FindWindows(int pid, const std::function<bool(unsigned long)>& wanted);
  // A segment of at least `bytes` attached to the server, or null where it cannot be had.
  Shared* SharedSegment(std::size_t bytes);
  Display* display_;
  std::unique_ptr<Shared> shared_;
  // The server refused shared memory once; every later grab goes down the socket.
  bool unshared_ = false;
};

}  // namespace testing_support
