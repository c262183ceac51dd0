// Keeps a window from repainting while its content is scrolled through; one lock at a time.
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace os {

// Locks `window` (realising it first if needed), or releases the lock with nullptr.
// Returns false when the lock could not be taken.
bool LockWindowUpdate(GtkWidget* window);

}  // namespace os
