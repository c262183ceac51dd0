// The application as a whole: its title and the default handler of errors escaping handlers.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace ui {

// Starts the toolkit before any window exists. Its own option parsing stays out: the program's
// arguments are the program's, whatever they are.
void InitToolkit();

// The name desktops match the windows to their menu entry by (X11 WM_CLASS, Wayland app id):
// the desktop entry's name without ".desktop". Set it before InitToolkit.
void SetApplicationId(const std::string& id);

// Every window's icon: the pictures of the icon of that name (the application id) that the
// icon themes under `themesBeside` hold in hicolor's folders of fixed sizes, as the install and
// the build tree lay them out; where there are none, the icon theme's icon of that name.
void SetDefaultIcon(const std::string& name, const std::string& themesBeside);

void SetTitle(const std::string& title);
const std::string& Title();

// Shows the error's message in an error box captioned with the title; the program goes on.
// An error that stems from a fault already reported shows nothing.
void ShowException(std::exception_ptr error);

// Marks errors that stem from one fault (the page's renderer stopped, say), so that the user is
// told about the fault once, however many steps it makes fail.
class FaultTag {
 public:
  explicit FaultTag(std::uint64_t fault) : fault_(fault) {}
  virtual ~FaultTag() = default;
  std::uint64_t Fault() const { return fault_; }

 private:
  std::uint64_t fault_;
};

// Marks errors that tell of an answer of the site's with its HTTP status, so that whoever
// hears of the error hears of the status too.
class StatusTag {
 public:
  explicit StatusTag(int status) : status_(status) {}
  virtual ~StatusTag() = default;
  // 0: the error tells of no HTTP answer.
  int Status() const { return status_; }

 private:
  int status_;
};

class FaultError : public std::runtime_error, public FaultTag, public StatusTag {
 public:
  FaultError(std::uint64_t fault, const std::string& message, int status = 0)
      : std::runtime_error(message), FaultTag(fault), StatusTag(status) {}
};

// A number for a new fault, never 0.
std::uint64_t NewFault();
// Shows the fault's message in an error box unless the fault was reported already; `status` is
// the HTTP status it tells of, if any.
void ReportFault(std::uint64_t fault, const std::string& message, int status = 0);

}  // namespace ui
