// Display servers of a test's own, for settings that would disturb the other tests on the shared
// display: an Xvfb screen of a chosen size whose resources the test sets (as xrdb does), and a
// headless Wayland compositor. Each is ended by its PID when the test is done with it.
#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace testing_support {

// A fresh private directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // Writes `text` to the file at `relative` inside the directory, making its folders.
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::string path_;
};

class PrivateXServer {
 public:
  PrivateXServer(int width, int height);
  // The value for DISPLAY, ":N".
  const std::string& Name() const { return name_; }
  // Replaces the screen's resource database ("Xft.dpi: 120\n"), as `xrdb` does.
  void SetResources(const std::string& resources);
  // Announces a work area, as a window manager with a desktop panel does (_NET_WORKAREA).
  void SetWorkArea(int x, int y, int width, int height);

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

class PrivateWaylandCompositor {
 public:
  PrivateWaylandCompositor(int width, int height);
  // The values for WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
  const std::string& Name() const { return name_; }
  const std::string& RuntimeDir() const { return runtime_.Path(); }

 private:
  TempDir runtime_;
  std::string name_;
  std::unique_ptr<ChildProcess> server_;
};

// The program's full path, looked up in PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);

}  // namespace testing_support
