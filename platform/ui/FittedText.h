// An edit field whose face steps down in size so that what is typed shows whole.
#pragma once

#include <gtkmm/entry.h>

namespace ui {

// From then on, `field`'s face is the largest of `largestPx` down to `smallestPx` pixels at
// which its whole text fits the field, the cursor after it included; a text too long for the
// smallest scrolls, as in any field.
void FitTextToField(Gtk::Entry& field, int largestPx, int smallestPx);

}  // namespace ui
