// Modal message boxes captioned with the application title.
#pragma once

#include <sigc++/signal.h>

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

namespace ui {

enum class Icon { None, Error };

// Blocks in a nested loop until the user presses OK; timers and deferred work keep running.
// An error box shows the toolkit's error icon; a plain message shows none.
void ShowMessage(const std::string& text, Icon icon = Icon::None);
// An error box for an error that tells of an HTTP answer of the site's with `status` (0: none).
void ShowError(const std::string& text, int status);

// The window that message boxes stand over (transient for it, so that the desktop keeps them
// above it and groups them with it); none when null.
void SetMessageOwner(Gtk::Window* owner);

struct MessageRecord {
  std::string caption;
  std::string text;
  Icon icon;
};

// Tells the text of every error box as it opens, and the HTTP status the error tells of (0:
// none), before the box waits for the user; in-process tests' boxes (below) included.
sigc::signal<void(const std::string&, int)>& SignalErrorShown();

// In-process tests see each message here instead of a dialog; an empty function restores them.
void SetMessageHook(std::function<void(const MessageRecord&)> hook);

}  // namespace ui
