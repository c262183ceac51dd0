#include "webkit/PageWindows.h"

#include <webkit2/webkit2.h>

namespace webkit {
namespace {

// Handled here, the engine shows nothing and the page's script goes on at once with the answer.
gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      webkit_script_dialog_prompt_set_text(dialog, nullptr);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      // A page that asks to stay would keep every later navigation from leaving it.
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      break;
  }
  return TRUE;
}

// The engine's own print window would run a loop of its own until somebody closed it.
gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
  webkit_file_chooser_request_cancel(request);
  return TRUE;
}

gboolean OnColorChooser(WebKitWebView*, WebKitColorChooserRequest* request, gpointer) {
  webkit_color_chooser_request_cancel(request);
  return TRUE;
}

gboolean OnOptionMenu(WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer) {
  webkit_option_menu_close(menu);
  return TRUE;
}

// TRUE ends each emission: no menu, no full screen, no notification.
gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  return TRUE;
}
gboolean OnFullScreen(WebKitWebView*, gpointer) { return TRUE; }
gboolean OnNotification(WebKitWebView*, WebKitNotification*, gpointer) { return TRUE; }

}  // namespace

void RefusePageWindows(WebKitWebView* view) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(OnFileChooser), nullptr);
  g_signal_connect(view, "run-color-chooser", G_CALLBACK(OnColorChooser), nullptr);
  g_signal_connect(view, "show-option-menu", G_CALLBACK(OnOptionMenu), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(OnFullScreen), nullptr);
  g_signal_connect(view, "show-notification", G_CALLBACK(OnNotification), nullptr);
}

}  // namespace webkit
