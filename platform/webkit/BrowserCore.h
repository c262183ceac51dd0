// What the browser control and the page objects it hands out share (private to this folder).
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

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

// Where the current navigation stands. Each value says what the engine's next events mean;
// the transitions are BrowserCore's event methods.
enum class Navigation {
  None,       // nothing was asked for yet: the control holds nothing
  Requested,  // the program started a navigation that the engine has not begun: until it does,
              // the end of an earlier load is not this navigation's end
  Loading,    // begun; its document has not committed
  Refused,    // begun, and why it brings no document is recorded already; its end is to come
  Stopped,    // the program stopped the load: its cancellation is no failure
  Failed,     // ended without a document of its own; the first cause is recorded, later ones
              // of the same navigation are not
  Ended,      // none under way and no failure of it recorded: its document committed, the
              // renderer stopped, or a refused submission was taken back
};

// The document the control holds, which outlives a navigation that failed.
enum class Held {
  None,     // no document committed, or its renderer stopped and took it along
  Loading,  // committed; the engine's load of it has not ended
  Loaded,   // committed and its load ended
};

struct BrowserCore {
  // Navigations of the page's own (a refresh, a script's reload or move) followed per
  // navigation of the program's; the next is refused.
  static constexpr int kUnaskedLoadsFollowed = 5;

  BrowserCore(WebKitWebView* view, std::chrono::milliseconds limit, unsigned memoryLimitMb)
      : view(view), bridge(view, limit), memoryLimitMb(memoryLimitMb) {}
  ~BrowserCore();
  BrowserCore(const BrowserCore&) = delete;
  BrowserCore& operator=(const BrowserCore&) = delete;

  // The control's one reference to its view.
  const own::GObjectPtr<WebKitWebView> view;
  ScriptBridge bridge;
  // What the page's process may hold, in MiB.
  const unsigned memoryLimitMb;
  // Told, from the main loop, of a navigation of the page's own that was refused because it
  // went past kUnaskedLoadsFollowed; once per navigation of the program's.
  std::function<void(const Failure&)> onUnaskedRefused;
  // Opens the control's find dialog; set by whoever provides one.
  std::function<void()> showFindDialog;

  // A navigation the program starts (Navigate, a form's submit); answers the state before, for
  // TakeBack.
  Navigation BeginNavigation(bool submission = false);
  // The origin ("https://host:port") that the program's submissions may go to; empty: any.
  std::string submitOrigin;
  // A submission begun with BeginNavigation that the page refused or that will bring this view
  // nothing: the state is again `before` as it would be once that load's failure is recorded.
  void TakeBack(Navigation before);
  // The program stops the load, so that a page given up on cannot arrive later.
  void StopNavigation();
  // The document stays as it is: until the program's next navigation, none of the page's
  // own is followed.
  void HoldStill() { still_ = true; }
  // Records why the current load brought no document; the first cause of a load wins. The
  // cause is in the program's words, a clause without its full stop.
  void Fail(const std::string& uri, const std::string& cause);
  // The same with the engine's own words for the cause, which are given last and as they are.
  void FailInEngineWords(const std::string& uri, const std::string& words);
  // The same for a failure that also ends the load at once, whatever was recorded before.
  void FailNow(const std::string& uri, const std::string& cause);
  // The HTTP status of the site's answer that the next failure recorded tells of.
  void FailingStatus(int status) { failingStatus_ = status; }

  int ReadyState() const;
  // The current document's token and kind (html or other); the token is empty when there is
  // no document to hand out.
  std::string DocumentToken() const { return held_ != Held::None ? token_ : std::string(); }
  const std::string& DocumentKind() const { return kind_; }
  // Counts the program's navigations and the failures.
  std::uint64_t Serial() const { return serial_; }
  // The latest failure of a load or of the renderer.
  const Failure& LastFailure() const { return failure_; }
  // While the renderer is gone: why it stopped.
  const Failure& RendererStopped() const { return stopped_; }
  // The HTTP answer of the document held.
  const PageAnswer& Answer() const { return answer_; }
  bool HoldsOwnDocument() const;

  // The engine's events.
  void OnLoadChanged(WebKitLoadEvent event);
  void OnLoadFailed(const char* uri, const GError* error);
  // A load of the program's own page that the engine gave up by itself is started once more.
  bool LoadAgain(const char* uri, const GError* error);
  // True when the decision was taken here, false to leave it to the engine.
  bool OnDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  // No login window: the request is cancelled, and the load fails with the cause.
  bool OnAuthenticate(WebKitAuthenticationRequest* request);
  void OnTerminated(WebKitWebProcessTerminationReason reason);
  // The engine begins to load a resource. That of the program's own navigation is watched: how
  // its load ended can be all there is to tell why the renderer stopped.
  void OnResourceLoadStarted(WebKitWebResource* resource);
  void OnStateMessage(const std::string& message);

  // Ends the page's process when it holds more than the memory limit. The engine ends it too,
  // but from the page's own main thread, which a page can keep busy for half a minute
  // (a compressed answer that unpacks to a gigabyte): this look comes from outside.
  void CheckPageMemory();

  // A page call ran out of its limit: the page's process is ended, since a script that ignores
  // the limit would go on burning a core, and the next navigation starts a new one.
  void EndUnresponsivePage();

  // Page calls; after the renderer stopped, or once it was ended for running out of time, they
  // raise PageFault.
  ScriptResult Call(CallArgs args, const std::string& doc);
  PendingCall Send(CallArgs args, const std::string& doc);
  ScriptResult Wait(const PendingCall& call);

 private:
  // A navigation is under way and its document has not committed.
  bool Pending() const;
  // The program's navigations and their redirects go to the web only; elsewhere (a file, a
  // mail address) they are refused, and the navigation fails with the cause.
  bool OnNavigationPolicy(WebKitNavigationPolicyDecision* decision);
  // The load's failure is recorded, so later causes of it are not.
  bool CauseKnown() const;
  void Record(const std::string& message);
  // Takes the HTTP answer of the document that just committed.
  void RecordAnswer();
  void ForgetDocument();
  static void OnNavigationResourceFailed(WebKitWebResource*, GError* error, gpointer core);
  void StopWatchingResource();
  // Whether a navigation the program did not ask for may go ahead; says why not once.
  bool FollowUnasked();

  Navigation navigation_ = Navigation::None;
  Held held_ = Held::None;
  std::string token_;  // the current document's token, empty before its first report
  // Tokens of the documents held before: a page left for another (history.back() from a new
  // process) may still report after the next one committed, and must not be taken for it.
  std::deque<std::string> retired_;
  std::string kind_;  // html or other
  int docState_ = dom::kLoading;
  std::uint64_t serial_ = 0;
  Failure failure_;
  Failure stopped_;
  Failure ending_;            // the program is ending the renderer: why, until the engine says so
  std::string requested_;     // the address of the program's latest navigation
  bool requestSeen_ = false;  // the engine asked about that navigation already
  own::GObjectPtr<WebKitWebResource> watched_;  // the resource of the program's navigation
  // The engine cancelled that resource's load itself, before any document came: it does so
  // when the site sends it on to a file of this computer, and then ends the renderer.
  bool cancelledByEngine_ = false;
  // The page's own loads since the program's latest navigation began, and when that was.
  int unaskedLoads_ = 0;
  std::chrono::steady_clock::time_point stepStart_ = std::chrono::steady_clock::now();
  bool unaskedRefused_ = false;  // told already for this navigation of the program's
  bool still_ = false;
  guint refusedNotice_ = 0;  // the idle source that tells of the refusal
  Failure refused_;
  std::vector<long> pagePids_;  // the page processes, as last found
  bool findPagePids_ = true;    // a process may have come or gone since
  int failingStatus_ = 0;
  bool submitting_ = false;   // the program's latest navigation is a form's submission
  bool loadedAgain_ = false;  // that navigation was started once more after the engine gave it up
  PageAnswer answer_;
  // Documents committed so far; the number of the one that the program's latest navigation
  // brought (0: none yet); whether the load under way is the program's.
  std::uint64_t commits_ = 0, ownCommit_ = 0;
  bool ownLoad_ = false;
};

}  // namespace webkit
