// What the browser control and the page objects it hands out share (private to this folder).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "dom/Object.h"
#include "own/GLib.h"
#include "ui/Application.h"
#include "webkit/ScriptBridge.h"
#include "webkit/WebBrowser.h"

namespace webkit {

// A page call that failed because of a fault the browser knows (its renderer stopped), so the
// user hears of the fault once however many calls it fails.
class PageFault : public dom::Error, public ui::FaultTag {
 public:
  explicit PageFault(const Failure& failure)
      : dom::Error(dom::E_FAIL, failure.message), ui::FaultTag(failure.fault) {}
};

struct BrowserCore {
  BrowserCore(WebKitWebView* view, std::chrono::milliseconds limit)
      : view(view), bridge(view, limit) {}

  // The control's one reference to its view.
  const own::GObjectPtr<WebKitWebView> view;
  ScriptBridge bridge;
  bool everStarted = false;
  bool pending = false;  // a navigation is under way and its document has not committed
  // The program started a navigation that the engine has not begun yet: until it does, the end
  // of an earlier load is not this navigation's end.
  bool awaitingStart = false;
  bool stopping = false;      // the program stopped the load: its cancellation is no failure
  bool causeKnown = false;    // the current load's failure is recorded already
  bool hasDocument = false;   // a document committed and its renderer still runs
  bool loadFinished = false;  // the committed document's load has ended
  std::string token;          // the current document's token, empty before its first report
  std::string kind;           // html or other
  std::string requested;      // the address the latest main-frame navigation asked for
  int docState = dom::kLoading;
  std::uint64_t serial = 0;  // counts the program's navigations and the failures
  Failure failure;           // the latest failure of a load or of the renderer
  Failure stopped;           // while the renderer is gone: why it stopped
  Failure ending;            // the program is ending the renderer: why, until the engine says so

  // Opens the control's find dialog; set by whoever provides one.
  std::function<void()> showFindDialog;

  // A navigation the program starts (Navigate, a form's submit).
  void BeginNavigation();
  // Records why the current load brought no document; the first cause of a load wins.
  void Fail(const std::string& uri, const std::string& cause);
  // The same with the whole message given.
  void FailWith(const std::string& message);
  int ReadyState() const;
  void OnLoadChanged(WebKitLoadEvent event);
  void OnLoadFailed(const char* uri, const GError* error);
  // True when the decision was taken here, false to leave it to the engine.
  bool OnDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  // Main-frame navigations go to the web only; elsewhere (a file, a script address) they are
  // refused, and a navigation of the program's fails with the cause.
  bool OnNavigationPolicy(WebKitNavigationPolicyDecision* decision);
  // No login window: the request is cancelled.
  bool OnAuthenticate(WebKitAuthenticationRequest* request);
  void OnTerminated(WebKitWebProcessTerminationReason reason);
  // A page call ran out of its limit: the page's process is ended, since a script that ignores
  // the limit would go on burning a core, and the next navigation starts a new one.
  void EndUnresponsivePage();
  void OnStateMessage(const std::string& message);
  // Page calls; after the renderer stopped, or once it is ended for running out of time, they
  // raise PageFault.
  ScriptResult Call(CallArgs args, const std::string& doc);
  PendingCall Send(CallArgs args, const std::string& doc);
  ScriptResult Wait(const PendingCall& call);
};

}  // namespace webkit
