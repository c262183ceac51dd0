/*
 * Looks at an X display from outside the program under test: finds top-level windows by process
 * and title, reads their place and properties, grabs screen pixels and asks windows to close. Each
 * object holds its own connection, while one error handler and the list of open connections are
 * shared by all objects in the process. Window ids may go stale between two calls, so lookups
 * report a vanished window as an empty result. Grabs go through a shared memory segment kept from
 * one call to the next, and fall back to XGetImage for good once that fails.
 */
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

// Gives 0 when the window carries no process id, so a search for pid 0 matches such windows. The
// atom is looked up without creating it: if nobody has made it yet, no window can have the
// property.
int WindowPid(Display* display, Window window) {
  Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  int pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && count == 1)
    pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

std::string WindowTitle(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

// Errors about requests of the displays opened here are expected (a window that went away
// meanwhile) and dropped; any other display's go to the handler installed before.
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;
std::vector<Display*> ownDisplays;

// Returning 0 lets Xlib carry on, and the call that failed then reports it through its own result,
// which the callers here check.
int OnXError(Display* display, XErrorEvent* error) {
  for (Display* own : ownDisplays)
    if (own == display) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

// IsViewable also requires every ancestor to be mapped. The attributes are read only if the call
// succeeded, since otherwise they are unset.
bool Mapped(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

// Owns one segment and both attachments to it. The display must still be open on destruction: the
// server is told to detach first, and the sync waits until it has, before this process unmaps the
// memory.
struct XDisplay::Shared {
  XShmSegmentInfo segment{};
  std::size_t bytes = 0;
  bool attached = false;
  Display* display = nullptr;
  ~Shared() {
    if (attached) {
      XShmDetach(display, &segment);
      XSync(display, False);
    }
    if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
  }
};

// Returns a segment of at least `bytes`, or null when the caller must do without. A 100x100 grab
// makes one of 40000 bytes; a later 200x100 grab needs 80000 and replaces it, and smaller ones
// after that reuse the larger.
XDisplay::Shared* XDisplay::SharedSegment(std::size_t bytes) {
  if (unshared_) return nullptr;
  if (shared_ && shared_->bytes >= bytes) return shared_.get();
  shared_.reset();
  // Set ahead of the attempt, so that each early return below leaves sharing off for later calls;
  // success clears it again.
  unshared_ = true;
  if (!XShmQueryExtension(display_)) return nullptr;
  auto shared = std::make_unique<Shared>();
  shared->display = display_;
  shared->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shared->segment.shmid < 0) return nullptr;
  shared->segment.shmaddr = static_cast<char*>(shmat(shared->segment.shmid, nullptr, 0));
  shared->segment.readOnly = False;
  shared->attached = shared->segment.shmaddr != reinterpret_cast<char*>(-1) &&
                     XShmAttach(display_, &shared->segment);
  // The segment goes once both sides let go of it; a server on another machine cannot attach,
  // and its refusal shows only as failing grabs.
  XSync(display_, False);
  // XShmAttach merely queues a request, so the sync has to come before this removal. From here on
  // the segment cannot be left behind, even if the process crashes.
  shmctl(shared->segment.shmid, IPC_RMID, nullptr);
  if (!shared->attached) return nullptr;
  unshared_ = false;
  shared->bytes = bytes;
  shared_ = std::move(shared);
  return shared_.get();
}

XDisplay::XDisplay(const std::string& name)
    : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
  if (!display_) throw std::runtime_error("no X display");
  // Installed for the first object alone: a second call would store OnXError as its own
  // predecessor, and a foreign display's error would then recurse without end.
  if (ownDisplays.empty()) previousHandler = XSetErrorHandler(OnXError);
  ownDisplays.push_back(display_);
}

// The segment goes first because its destructor talks to the display. The display leaves the list
// after it is closed, so errors that arrive during closing are still dropped.
XDisplay::~XDisplay() {
  shared_.reset();
  XCloseDisplay(display_);
  std::erase(ownDisplays, display_);
  if (ownDisplays.empty()) XSetErrorHandler(previousHandler);
}

WindowBox XDisplay::FindWindow(const std::string& title, int pid) {
  const std::vector<WindowBox> found = FindWindows(title, pid);
  return found.empty() ? WindowBox{} : found.front();
}

std::vector<WindowBox> XDisplay::FindWindows(const std::string& title, int pid) {
  return FindWindows(pid, [&](unsigned long id) { return WindowTitle(display_, id) == title; });
}

WindowBox XDisplay::FindWindowOf(int pid) {
  const std::vector<WindowBox> found = FindWindows(pid, [](unsigned long) { return true; });
  return found.empty() ? WindowBox{} : found.front();
}

// Examines direct children of the root, so a window placed inside a window manager's frame is not
// considered. The order is XQueryTree's, bottom of the stack first, which makes `front()` in the
// callers the lowest match. A window that vanishes before Geometry is left out.
std::vector<WindowBox> XDisplay::FindWindows(int pid,
                                             const std::function<bool(unsigned long)>& wanted) {
  Window root = DefaultRootWindow(display_), parent, *children = nullptr;
  unsigned int count = 0;
  std::vector<WindowBox> found;
  if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; ++i)
    if (Mapped(display_, children[i]) && WindowPid(display_, children[i]) == pid &&
        wanted(children[i]))
      if (WindowBox box = Geometry(children[i])) found.push_back(box);
  if (children) XFree(children);
  return found;
}

// Looks at least once, even with a limit of 0, and may overrun the limit by about one pause. It
// sleeps without running a main loop, so a window that this same thread has yet to show will not
// appear.
WindowBox XDisplay::WaitForWindow(const std::string& title, int pid, int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (WindowBox box = FindWindow(title, pid)) return box;
    if (std::chrono::steady_clock::now() > deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The attributes give a position relative to the parent, so the window's origin is translated to
// root coordinates instead.
WindowBox XDisplay::Geometry(unsigned long id) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, id, &attributes)) return {};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, id, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {id, x, y, attributes.width, attributes.height};
}

std::string XDisplay::ClassInstance(unsigned long id) {
  XClassHint hint{};
  if (!XGetClassHint(display_, id, &hint)) return {};
  std::string instance = hint.res_name ? hint.res_name : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return instance;
}

// Reads in pieces of 65536 items. With 70000 items the first read leaves 17856 bytes, and the
// second starts at offset 65536 and brings the last 4464. Offsets count 32-bit units, which equals
// the item count for format 32; other formats and absent properties give an empty list.
std::vector<unsigned long> XDisplay::Property(unsigned long id, const std::string& name) {
  std::vector<unsigned long> items;
  const Atom atom = XInternAtom(display_, name.c_str(), True);
  if (atom == None) return items;
  for (long offset = 0;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, id, atom, offset, 65536, False, AnyPropertyType, &type,
                           &format, &count, &left, &data) != Success)
      return items;
    if (format == 32) {
      // Xlib hands 32-bit items over as longs.
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.insert(items.end(), values, values + count);
    }
    if (data) XFree(data);
    if (format != 32 || left == 0) return items;
    offset += static_cast<long>(count);
  }
}

ScreenPixels XDisplay::Grab(int x, int y, int width, int height) {
  const int screen = DefaultScreen(display_);
  XImage* image = nullptr;
  bool shared = false;
  if (Shared* segment =
          width > 0 && height > 0 ? SharedSegment(std::size_t(width) * height * 4) : nullptr) {
    image =
        XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen),
                        ZPixmap, segment->segment.shmaddr, &segment->segment, width, height);
    // The segment was sized at 4 bytes a pixel, so the image's real row length is checked before
    // the server writes into it.
    shared = image && std::size_t(image->bytes_per_line) * height <= segment->bytes &&
             XShmGetImage(display_, DefaultRootWindow(display_), image, x, y, AllPlanes);
    if (image && !shared) {
      // The pixels belong to the segment, so the image lets go of them before it is destroyed.
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
      unshared_ = true;
    }
  }
  if (!image)
    image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot read the screen");
  ScreenPixels pixels{width, height, {}};
  pixels.rgb.reserve(static_cast<std::size_t>(width) * height);
  // The usual 24-bit screen keeps a pixel in 32 bits; read those directly, since benchmarks
  // poll the screen.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                      image->blue_mask == 0xFF;
  // Rows are located by bytes_per_line, as they may be padded. The mask drops the unused top byte:
  // 0xFF336699 becomes 0x336699. Pixel (column, row) ends up at index row * width + column.
  for (int row = 0; row < height; ++row) {
    const auto* line =
        reinterpret_cast<const std::uint32_t*>(image->data + row * image->bytes_per_line);
    for (int column = 0; column < width; ++column)
      pixels.rgb.push_back((direct ? line[column] : XGetPixel(image, column, row)) & 0xFFFFFF);
  }
  // The segment stays for the next grab.
  if (shared) image->data = nullptr;
  XDestroyImage(image);
  return pixels;
}

// Paints the whole screen white with a covering window and then removes it, so that windows
// beneath are exposed and must draw themselves again. Override-redirect keeps a window manager
// from placing or framing the cover, and the first sync has it shown before it is destroyed.
void XDisplay::Wipe() {
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display_, screen);
  const Window cover =
      XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, DisplayWidth(display_, screen),
                    DisplayHeight(display_, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  XClearWindow(display_, cover);
  XSync(display_, False);
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

// Asks politely, as a window manager's close button does; the program decides whether to comply.
// The request is flushed without waiting, so the window may still be there on return.
void XDisplay::Close(unsigned long id) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, id, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace testing_support
