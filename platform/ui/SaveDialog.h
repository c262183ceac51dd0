// The desktop's own dialog for saving a file (through the desktop's portal where it has one).
#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

namespace ui {

// What a save dialog offers: its title, the file name it suggests, and the kind of file it
// shows (as "PDF", "*.pdf").
struct SaveChoice {
  std::string title, suggestedName, kindName, pattern;
};

// Opens the dialog over `parent` and returns at once. `chosen` runs through the handler guard
// with the path the user accepted; nothing runs when they cancel or the run ends. While one
// dialog is open a second call only brings it forward.
void AskSavePath(Gtk::Window& parent, const SaveChoice& choice,
                 std::function<void(const std::string& path)> chosen);

// Whether a save dialog is open.
bool SaveDialogOpen();

}  // namespace ui
