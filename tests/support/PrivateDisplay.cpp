/*
 * Starts display servers of the test's own, Xvfb for X and weston for Wayland, and makes temporary
 * directories that go away with their object. Each server runs as a ChildProcess, and its
 * constructor returns only after a sign of readiness: Xvfb has printed its display number, or
 * weston's socket exists. SetResources and SetWorkArea then connect to the X display as ordinary
 * clients and write properties on its root window, where toolkits look for them.
 */
#include "PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace testing_support {

TempDir::TempDir() {
  GError* error = nullptr;
  char* path = g_dir_make_tmp("pelvorik-XXXXXX", &error);
  if (!path) {
    // The message is copied out because clearing the error frees it.
    const std::string message = error ? error->message : "no temporary directory";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  path_ = path;
  g_free(path);
}

TempDir::~TempDir() {
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
  // The path must be relative: joining an absolute one would discard path_ and write outside the
  // directory. Missing parents are created, so "a/b.txt" makes "a" first, and an existing file is
  // overwritten.
  const std::filesystem::path file = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string FindProgram(const std::string& name) {
  // GLib returns a newly allocated string, or null when nothing is found, which becomes an empty
  // path here.
  char* found = g_find_program_in_path(name.c_str());
  std::string path = found ? found : "";
  g_free(found);
  return path;
}

PrivateXServer::PrivateXServer(int width, int height) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) throw std::runtime_error("Xvfb is not installed");
  // A number of the server's own choosing would be the lowest free one, which a server that is
  // just ending still unlinks its socket from: the page process, sandboxed, reaches the display
  // only through that socket. A named display takes a lock, so a clash fails here and another
  // number is tried. Without -noreset the server would drop the resources set here when the
  // setting client disconnects.
  std::random_device seed;
  std::uniform_int_distribution<int> numbers(1000, 30999);
  for (int attempt = 0; attempt < 20 && name_.empty(); ++attempt) {
    const std::string number = std::to_string(numbers(seed));
    server_ = std::make_unique<ChildProcess>(
        xvfb, std::vector<std::string>{
                  ":" + number, "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
                  std::to_string(width) + "x" + std::to_string(height) + "x24"});
    // With number 1234, the server is started as ":1234" and must print "1234" before name_
    // becomes ":1234". Any other answer leaves name_ empty, and the next attempt replaces server_.
    if (server_->ReadLine(20000) == number) name_ = ":" + number;
  }
  if (name_.empty()) throw std::runtime_error("Xvfb did not start");
}

void PrivateXServer::SetResources(const std::string& resources) {
  Display* display = XOpenDisplay(name_.c_str());
  if (!display) throw std::runtime_error("cannot open display " + name_);
  // The property is replaced as a whole, so each call must pass every resource that should remain.
  XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  // Closing the display also sends the requests Xlib still holds in its buffer.
  XCloseDisplay(display);
}

void PrivateXServer::SetWorkArea(int x, int y, int width, int height) {
  Display* display = XOpenDisplay(name_.c_str());
  if (!display) throw std::runtime_error("cannot open display " + name_);
  // Toolkits read the work area only from a window manager that says it supports it: a window
  // that names itself as the manager's check window, kept after this connection closes.
  XSetCloseDownMode(display, RetainPermanent);
  const Window root = DefaultRootWindow(display);
  const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so Window, Atom
  // and long values are passed as they are and an int array would be misread. The last argument
  // counts elements, not bytes.
  const auto setWindow = [&](Window on, const char* property, Window value) {
    XChangeProperty(display, on, atom(property), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
  };
  setWindow(check, "_NET_SUPPORTING_WM_CHECK", check);
  setWindow(root, "_NET_SUPPORTING_WM_CHECK", check);
  const std::string wmName = "test";
  XChangeProperty(display, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(wmName.data()),
                  static_cast<int>(wmName.size()));
  const Atom supported[] = {atom("_NET_WORKAREA"), atom("_NET_CURRENT_DESKTOP")};
  XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 2);
  const long desktop = 0;
  XChangeProperty(display, root, atom("_NET_CURRENT_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  // _NET_WORKAREA holds four numbers for each desktop, and the current desktop set above picks the
  // group, here the first. On a 1280 x 1024 screen, 0, 30, 1280, 994 keeps a strip of 30 pixels
  // free at the top.
  const long area[] = {x, y, width, height};
  XChangeProperty(display, root, atom("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XCloseDisplay(display);
}

PrivateWaylandCompositor::PrivateWaylandCompositor(int width, int height) {
  const std::string weston = FindProgram("weston");
  if (weston.empty()) throw std::runtime_error("weston is not installed");
  // The XDG specification requires a runtime directory that only its owner can access.
  chmod(runtime_.Path().c_str(), 0700);
  // The socket is made inside this object's own runtime directory, so a fixed name does not clash
  // with another compositor's. Clients need that directory as XDG_RUNTIME_DIR as well as the name.
  name_ = "wayland-test";
  server_ = std::make_unique<ChildProcess>(
      weston,
      std::vector<std::string>{"--backend=headless-backend.so", "--socket=" + name_, "--no-config",
                               "--idle-time=0", "--log=" + runtime_.Path() + "/weston.log",
                               "--width=" + std::to_string(width),
                               "--height=" + std::to_string(height)},
      std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtime_.Path()}});
  const std::filesystem::path socket = std::filesystem::path(runtime_.Path()) / name_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Looks for the socket every 20 ms, and gives up after 20 seconds or as soon as Wait reports a
  // result of 0 or more.
  while (!std::filesystem::exists(socket)) {
    if (std::chrono::steady_clock::now() > deadline || server_->Wait(0) >= 0)
      throw std::runtime_error("weston did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace testing_support
