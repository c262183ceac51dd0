// A multi-line text box read and written as a list of lines.
#pragma once

#include <gtkmm/textview.h>

#include <string>
#include <vector>

namespace ui {

class Memo : public Gtk::TextView {
 public:
  explicit Memo(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void Append(const std::string& line);
};

}  // namespace ui
