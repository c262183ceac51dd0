// Keeps a web view laying pages out at one CSS pixel per widget pixel, whatever the text size.
#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace webkit {

// The engine zooms every page by the screen's font resolution over 96 (Xft.dpi, GDK_DPI_SCALE,
// a desktop's text scaling); this cancels that zoom now and whenever the resolution changes.
void KeepLayoutAtScreenPixels(WebKitWebView* view);

}  // namespace webkit
