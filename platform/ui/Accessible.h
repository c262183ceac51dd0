// What a screen reader says of a control: its name and, for controls that draw themselves,
// what kind of thing it is.
#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace ui {

enum class AccessibleRole { Keep, Image, Icon };

void SetAccessibleName(Gtk::Widget& widget, const std::string& name,
                       AccessibleRole role = AccessibleRole::Keep);

// What a screen reader reads of the control beyond its name (a picture's content, say); an
// empty text takes it away.
void SetAccessibleDescription(Gtk::Widget& widget, const std::string& description);

// The widget is read as labelled by `label`, and `label` as labelling it.
void SetAccessibleLabel(Gtk::Widget& widget, Gtk::Widget& label);

// Tells a running screen reader `text` now, as a message of `from`: through the toolkit's
// announcement where it has one; else `text` becomes `from`'s description and `from` takes
// the focus, which a screen reader reads out.
void Announce(Gtk::Widget& from, const std::string& text);

// Hides `widget`; when it has the focus, the focus moves first to the next control that takes
// it, so that no hidden control keeps it.
void HideMovingFocus(Gtk::Widget& widget);

// A control that is not shown takes no focus: it stops taking any while hidden, so that
// neither the keyboard nor a screen reader finds it focusable. Call it once the widget's own
// ability to take the focus is set.
void FocusableOnlyWhenShown(Gtk::Widget& widget);

}  // namespace ui
