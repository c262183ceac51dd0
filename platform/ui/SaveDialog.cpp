#include "ui/SaveDialog.h"

#include <gtkmm/filechoosernative.h>
#include <gtkmm/filefilter.h>

#include <memory>

#include "ui/Closing.h"
#include "ui/Dispatch.h"

namespace ui {
namespace {

// The open dialog and what its answer is for; one at a time.
struct Open {
  Glib::RefPtr<Gtk::FileChooserNative> dialog;
  std::function<void(const std::string&)> chosen;
  std::unique_ptr<CloseListener> closed;
};

std::unique_ptr<Open>& Current() {
  static std::unique_ptr<Open> open;
  return open;
}

}  // namespace

bool SaveDialogOpen() { return static_cast<bool>(Current()); }

void AskSavePath(Gtk::Window& parent, const SaveChoice& choice,
                 std::function<void(const std::string& path)> chosen) {
  if (Closing()) return;
  if (Current()) {
    Current()->dialog->show();
    return;
  }
  auto open = std::make_unique<Open>();
  open->dialog =
      Gtk::FileChooserNative::create(choice.title, parent, Gtk::FILE_CHOOSER_ACTION_SAVE);
  open->dialog->set_modal(true);
  open->dialog->set_current_name(choice.suggestedName);
  // Without a local path the file could not be written by name (a remote place, say).
  open->dialog->set_local_only(true);
  auto filter = Gtk::FileFilter::create();
  filter->set_name(choice.kindName);
  filter->add_pattern(choice.pattern);
  open->dialog->add_filter(filter);
  open->chosen = std::move(chosen);
  open->dialog->signal_response().connect([](int response) {
    // Taken out first: the answer's work may open the next dialog.
    std::unique_ptr<Open> answered = std::move(Current());
    if (!answered) return;
    answered->dialog->hide();
    if (response != GTK_RESPONSE_ACCEPT || Closing()) return;
    const std::string path = answered->dialog->get_filename();
    if (path.empty()) return;
    Dispatch([chosen = std::move(answered->chosen), path] { chosen(path); });
  });
  // The dialog goes with the run; its answer is never asked for then.
  open->closed = std::make_unique<CloseListener>([] {
    if (Current()) Current()->dialog->hide();
    Current().reset();
  });
  Current() = std::move(open);
  Current()->dialog->show();
}

}  // namespace ui
