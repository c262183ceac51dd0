// The page opens nothing: no dialog, print window, chooser, menu or full screen of the engine's
// or the toolkit's ever shows, and none can keep the program from ending.
#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace webkit {

// Answers script dialogs at once, unseen (alert dismissed, confirm false, prompt null, leaving
// a page allowed), refuses printing, cancels file and colour choosers and keeps menus and full
// screen from showing.
void RefusePageWindows(WebKitWebView* view);

}  // namespace webkit
