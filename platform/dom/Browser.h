// The browser control as the program's routines see it, so they can run on a fake in tests.
#pragma once

#include <string>

#include "dom/Object.h"

typedef struct _GtkWidget GtkWidget;

namespace dom {

class Browser {
 public:
  virtual ~Browser() = default;
  // Returns at once; ReadyState stays below 3 until the new document commits.
  virtual void Navigate(const std::u16string& url) = 0;
  // 0 (uninitialised) to 4 (complete).
  virtual int ReadyState() const = 0;
  // The current document, or empty when there is none.
  virtual ObjectPtr Document() = 0;
  // The control's window, for the update lock; null when it has none.
  virtual GtkWidget* Handle() = 0;
};

}  // namespace dom
