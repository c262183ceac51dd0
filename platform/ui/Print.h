// Printing one page through the desktop's print dialog.
#pragma once

#include <functional>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _GtkPrintSettings GtkPrintSettings;

namespace Gtk {
class Window;
}

namespace ui {

struct PrintJob {
  std::string name;  // the job's name in the printer's queue, and the file name it suggests
  // Draws the page on `cr` in points, the page `width` x `height` points with its top-left
  // corner at (0, 0).
  std::function<void(cairo_t* cr, double width, double height)> draw;
};

// Opens the print dialog over `parent` for one page, A4 unless the user picks another paper,
// and returns at once. The job prints once the user confirms; `failed` runs through the handler
// guard with the toolkit's message when it cannot. While one dialog is open a second call does
// nothing.
void Print(Gtk::Window& parent, PrintJob job, std::function<void(const std::string&)> failed);

// Whether a print dialog or job is still running.
bool Printing();

// The settings the next print dialog starts with: those of the last job printed in this run (the
// printer, the copies, the file of "Print to File"). Borrowed; null before the first job.
GtkPrintSettings* LastPrintSettings();
// Replaces them (a copy is kept); null forgets them.
void SetLastPrintSettings(GtkPrintSettings* settings);

}  // namespace ui
