// Keeps a window from repainting while its content is scrolled through; one lock at a time in
// the process (private to this folder: users hold updates through the browser).
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace webkit {

// Locks `window` (realising it first if needed), or releases the lock with nullptr.
// Returns false when the lock could not be taken.
bool LockWindowUpdate(GtkWidget* window);

}  // namespace webkit
