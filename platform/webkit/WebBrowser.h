// The embedded browser control: a WebKit view, its ready state and its current document.
#pragma once

#include <sigc++/connection.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dom/Browser.h"
#include "gfx/Bitmap.h"

namespace Gtk {
class Widget;
}
typedef struct _WebKitWebView WebKitWebView;

namespace webkit {

struct BrowserCore;
class FindDialog;

// To be called before any thread starts (it sets the engine's option in the environment that
// its processes inherit): the engine runs scripts without its JIT compilers. The pages the
// program reads need little script, and the compilers' code memory and threads were the largest
// part of the engine's memory left to cut. A value the user gave keeps its place.
void RunScriptsWithoutJit();

// Why a navigation brought no document of its own, or why the page went away.
struct Failure {
  std::uint64_t fault = 0;   // the fault's number for reporting it once; 0: no failure
  std::uint64_t serial = 0;  // when it happened, on the scale of Serial()
  std::string message;       // names the page and the cause, for the user
  int status = 0;            // the HTTP status of the site's answer that caused it; 0: none
  explicit operator bool() const { return fault != 0; }
};

// The HTTP answer that brought the document the control holds.
struct PageAnswer {
  int status = 0;          // 0: it came by no HTTP answer (or there is no document)
  std::string reason;      // the status's reason phrase, as HTTP names it
  std::string retryAfter;  // the answer's Retry-After, as sent; empty when it sent none
  // For a status of 400 or above: the fault's number, so that it is reported once however many
  // steps meet the page.
  std::uint64_t fault = 0;
};

class WebBrowser : public dom::Browser {
 public:
  // `scriptLimit` bounds every synchronous call into the page; the page's process is ended once
  // it holds more than `memoryLimitMb` MiB.
  explicit WebBrowser(std::chrono::milliseconds scriptLimit, unsigned memoryLimitMb = 1024);
  ~WebBrowser() override;
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  Gtk::Widget& Widget();
  // One hold in the process at a time: a second one, of any browser, is refused.
  std::unique_ptr<dom::UpdateHold> HoldUpdates() override;

  // Returns at once; the state is below dom::kInteractive from here until the new document
  // commits.
  void Navigate(const std::u16string& url) override;
  // dom::kUninitialized to dom::kComplete; costs no call into the page.
  int ReadyState() const override;
  // The current document, or empty when there is none.
  dom::ObjectPtr Document() override;

  // A header of the answer that brought the current document (the main resource's response), as
  // the server sent it; none when there is no document or the answer had no such header.
  std::optional<std::string> ResponseHeader(const std::string& name) const;

  // Grows with every navigation the program starts and every failure.
  std::uint64_t Serial() const;
  // The failure of a load or of the page's renderer after `since` (a Serial() taken before the
  // navigation); null while there is none. A failed navigation leaves the document held before.
  const Failure* FailureSince(std::uint64_t since) const;
  // Stops loading, so that a page given up on cannot arrive later.
  void Stop();
  // The HTTP answer of the document held.
  const PageAnswer& Answer() const;
  // The document held is the one that the program's latest navigation or submission brought,
  // and no navigation of the page's own (a script, a refresh, history) is under way.
  bool HoldsOwnDocument() const;
  // The address the view is at or is loading.
  std::string Address() const;
  // The origin ("https://host:port", as a browser writes it) that the program's form
  // submissions may go to; one elsewhere is refused before its request is sent, and fails.
  // Empty: any.
  void SubmitOnlyTo(const std::string& origin);
  // Runs from the main loop after the page's renderer stopped (crashed, ran out of memory, was
  // killed): the control then holds no document until the next navigation commits one.
  std::function<void(const Failure&)> OnProcessTerminated;
  // Runs from the main loop when the page kept loading itself (a refresh, a script's reload or
  // move) past the few times it is followed per navigation of the program's, and its next
  // navigation was refused; the failure is also the latest one.
  std::function<void(const Failure&)> OnNavigationRefused;
  // The document stays as it is: until the program's next navigation, the page's own
  // navigations are refused without a word.
  void HoldStill();

  // The engine's own picture of the whole document, for comparisons and measurements.
  gfx::Bitmap SnapshotDocument();
  // What the document's find command opens; the control's own find dialog unless replaced.
  void SetFindDialog(std::function<void()> show);
  // Whether the control's own find dialog is on screen.
  bool FindDialogOpen() const;

  // Number of synchronous calls made into pages so far.
  std::uint64_t ScriptCalls() const;

 private:
  void ShowOwnFindDialog();
  static void OnTerminated(WebKitWebView* view, int reason, void* data);

  std::shared_ptr<BrowserCore> core_;
  sigc::connection terminatedNotice_;
  sigc::connection memoryWatch_;
  // One per browser, made when first asked for and kept for the next time.
  std::unique_ptr<FindDialog> findDialog_;
};

}  // namespace webkit
