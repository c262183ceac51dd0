// What the browser control and the page objects it hands out share (private to this folder).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "own/GLib.h"
#include "webkit/ScriptBridge.h"
#include "webkit/WebBrowser.h"

namespace webkit {

struct BrowserCore {
  BrowserCore(WebKitWebView* view, std::chrono::milliseconds limit)
      : view(view), bridge(view, limit) {}

  // The control's one reference to its view.
  const own::GObjectPtr<WebKitWebView> view;
  ScriptBridge bridge;
  bool everStarted = false;
  bool pending = false;       // a navigation is under way and its document has not committed
  bool loadFinished = false;  // the committed document's load has ended
  std::string token;          // the current document's token, empty before its first report
  std::string kind;           // html or other
  int docState = dom::kLoading;
  // Why the last navigation was refused over its certificate; empty when it was not.
  std::string certificateRefusal;

  // Opens the control's find dialog; set by whoever provides one.
  std::function<void()> showFindDialog;

  void BeginNavigation() {
    everStarted = true;
    pending = true;
    certificateRefusal.clear();
  }
  int ReadyState() const;
  void OnLoadChanged(WebKitLoadEvent event);
  void OnStateMessage(const std::string& message);
  ScriptResult Call(CallArgs args, const std::string& doc) {
    args.doc = doc;
    return bridge.Call(args);
  }
  PendingCall Send(CallArgs args, const std::string& doc) {
    args.doc = doc;
    return bridge.Send(args);
  }
};

}  // namespace webkit
