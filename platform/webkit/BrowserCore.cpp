#include "webkit/BrowserCore.h"

#include <sstream>
#include <utility>

namespace webkit {
namespace {

// Addresses come from pages and servers: a long one must not fill the message box.
std::string Shown(const std::string& uri) {
  constexpr std::size_t kLongest = 200;
  if (uri.size() <= kLongest) return uri;
  // Cut on a character boundary, so that the text stays valid UTF-8.
  std::size_t end = kLongest;
  while (end > 0 && (static_cast<unsigned char>(uri[end]) & 0xC0) == 0x80) --end;
  return uri.substr(0, end) + "...";
}

std::string Text(const char* text) { return text ? text : ""; }

bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  char* disposition = nullptr;
  if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
    return false;
  const own::GCharPtr owned(disposition);
  return owned && g_ascii_strcasecmp(owned.get(), "attachment") == 0;
}

// Why the view cannot show a response as the new document; empty when it can.
std::string UnshownResponse(WebKitResponsePolicyDecision* decision) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  const guint status = webkit_uri_response_get_status_code(response);
  if (status == 204 || status == 205)
    return "the server sent no content (HTTP " + std::to_string(status) + ")";
  if (IsAttachment(response)) return "the server sent a file to download, which is not saved";
  if (!webkit_response_policy_decision_is_mime_type_supported(decision))
    return "the server sent content of type " + Text(webkit_uri_response_get_mime_type(response)) +
           ", which cannot be shown";
  return {};
}

}  // namespace

Navigation BrowserCore::BeginNavigation() {
  ++serial_;
  return std::exchange(navigation_, Navigation::Requested);
}

void BrowserCore::TakeBack(Navigation before) {
  switch (before) {
    case Navigation::Requested:
      navigation_ = Navigation::Requested;
      break;
    case Navigation::Loading:
    case Navigation::Refused:
      navigation_ = Navigation::Loading;
      break;
    default:
      navigation_ = Navigation::Ended;
      break;
  }
}

void BrowserCore::StopNavigation() {
  navigation_ = CauseKnown() ? Navigation::Failed : Navigation::Stopped;
}

bool BrowserCore::Pending() const {
  return navigation_ == Navigation::Requested || navigation_ == Navigation::Loading ||
         navigation_ == Navigation::Refused;
}

bool BrowserCore::CauseKnown() const {
  return navigation_ == Navigation::Refused || navigation_ == Navigation::Failed;
}

void BrowserCore::Fail(const std::string& uri, const std::string& cause) {
  if (CauseKnown()) return;
  Record("The page " + Shown(uri) + " did not load: " + cause + ".");
}

void BrowserCore::FailNow(const std::string& message) {
  Record(message);
  if (navigation_ != Navigation::Requested) navigation_ = Navigation::Failed;
}

void BrowserCore::Record(const std::string& message) {
  failure_ = {ui::NewFault(), ++serial_, message};
  switch (navigation_) {
    case Navigation::Requested:  // the engine's events of the navigation are still to come
      break;
    case Navigation::Loading:
    case Navigation::Refused:
      navigation_ = Navigation::Refused;
      break;
    default:
      navigation_ = Navigation::Failed;
      break;
  }
}

void BrowserCore::ForgetDocument() {
  token_.clear();
  kind_.clear();
  docState_ = dom::kLoading;
}

int BrowserCore::ReadyState() const {
  if (navigation_ == Navigation::None) return dom::kUninitialized;
  if (Pending()) return dom::kLoading;
  // The load failed before any document came, or the renderer stopped and took it along.
  if (held_ == Held::None) return dom::kUninitialized;
  // The load ends after the document's load event, so it is complete then even when its
  // reports stopped short (a page the server sandboxes runs no scripts, ours included).
  if (held_ == Held::Loaded) return dom::kComplete;
  // A committed document that runs no scripts can only be judged by its load.
  if (token_.empty()) return dom::kLoading;
  if (docState_ == dom::kComplete) return dom::kInteractive;
  return docState_;
}

void BrowserCore::OnLoadChanged(WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      navigation_ = Navigation::Loading;
      break;
    case WEBKIT_LOAD_COMMITTED:
      // While the program's navigation has not begun, what commits is an earlier load's.
      if (navigation_ == Navigation::Loading) navigation_ = Navigation::Ended;
      if (navigation_ == Navigation::Refused) navigation_ = Navigation::Failed;
      held_ = Held::Loading;
      stopped_ = {};
      ForgetDocument();
      break;
    case WEBKIT_LOAD_FINISHED:
      switch (navigation_) {
        case Navigation::Requested:  // an earlier load, ended by the program's new navigation
          break;
        case Navigation::Loading:
        case Navigation::Refused:
          // Ended with neither a document nor, unless Refused, a reported failure.
          navigation_ = navigation_ == Navigation::Refused ? Navigation::Failed : Navigation::Ended;
          Fail(Text(webkit_web_view_get_uri(view.get())), "no page came");
          break;
        default:
          if (held_ == Held::Loading) held_ = Held::Loaded;
          break;
      }
      break;
    default:
      break;
  }
}

void BrowserCore::OnLoadFailed(const char* uri, const GError* error) {
  // An earlier load, ended by the program's new navigation.
  if (navigation_ == Navigation::Requested) return;
  // The document held before, if any, is still the one shown.
  if (navigation_ == Navigation::Loading) navigation_ = Navigation::Ended;
  if (navigation_ == Navigation::Refused) navigation_ = Navigation::Failed;
  const bool cancelled =
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (cancelled && navigation_ == Navigation::Stopped) return;
  Fail(Text(uri), cancelled ? "its load was stopped" : Text(error->message));
}

bool BrowserCore::OnDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No new windows; a navigation of the program that goes there brings this view nothing.
    if (navigation_ == Navigation::Requested) {
      navigation_ = Navigation::Ended;
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      Fail(Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))),
           "it is meant for another window or frame");
    }
    webkit_policy_decision_ignore(decision);
    return true;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return false;
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  // Frames and subresources keep the engine's rules; a download there is cancelled as it starts.
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return false;
  const std::string cause = UnshownResponse(response);
  if (cause.empty()) return false;
  Fail(Text(webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response))),
       cause);
  webkit_policy_decision_ignore(decision);
  return true;
}

void BrowserCore::OnTerminated(WebKitWebProcessTerminationReason reason) {
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory"
                    : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "it was ended on request"
                                                                       : "it crashed or was killed";
  stopped_ = {ui::NewFault(), ++serial_, std::string("The page's renderer stopped: ") + why + "."};
  failure_ = stopped_;
  if (navigation_ == Navigation::Requested || navigation_ == Navigation::Loading)
    navigation_ = Navigation::Ended;
  if (navigation_ == Navigation::Refused) navigation_ = Navigation::Failed;
  held_ = Held::None;
  ForgetDocument();
}

void BrowserCore::OnStateMessage(const std::string& message) {
  // Reports of the old document that arrive after a navigation began must not count.
  if (Pending()) return;
  std::istringstream in(message);
  std::string messageToken, state, messageKind;
  in >> messageToken >> state >> messageKind;
  if (messageToken.empty()) return;
  if (messageToken != token_) {
    token_ = messageToken;
    kind_ = messageKind;
  }
  docState_ = state == "complete"      ? dom::kComplete
              : state == "interactive" ? dom::kInteractive
                                       : dom::kLoading;
}

ScriptResult BrowserCore::Call(CallArgs args, const std::string& doc) {
  if (stopped_) throw PageFault(stopped_);
  args.doc = doc;
  try {
    return bridge.Call(args);
  } catch (const dom::Error&) {
    // The engine's own words for a call cut short by the renderer's end say nothing useful.
    if (stopped_) throw PageFault(stopped_);
    throw;
  }
}

PendingCall BrowserCore::Send(CallArgs args, const std::string& doc) {
  if (stopped_) throw PageFault(stopped_);
  args.doc = doc;
  return bridge.Send(args);
}

ScriptResult BrowserCore::Wait(const PendingCall& call) {
  try {
    return bridge.Wait(call);
  } catch (const dom::Error&) {
    if (stopped_) throw PageFault(stopped_);
    throw;
  }
}

}  // namespace webkit
