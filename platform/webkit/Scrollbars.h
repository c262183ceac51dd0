// The page's scrollbars, kept from costing the processor where they never take room.
#pragma once

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace webkit {

// Whether the engine lays its scrollbars over the page, taking no room: unless
// GTK_OVERLAY_SCROLLING is "0" or the toolkit's gtk-overlay-scrolling setting is off.
bool EngineOverlaysScrollbars();

// Where the engine overlays them, hides the scrollbars of each document's root. Each of a
// capture's scrolls shows them, and their fade is then painted for seconds, in the page's process
// and again in this one. Classic scrollbars take room in the layout, so they stay. Follows the
// toolkit's setting while the program runs. `content` holds no other style sheet.
void HideOverlayScrollbars(WebKitUserContentManager* content);

}  // namespace webkit
