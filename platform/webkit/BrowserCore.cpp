#include "webkit/BrowserCore.h"

#include <sstream>

#include "dom/Strings.h"
#include "own/Handle.h"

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

// The pages the program opens are on the web; a page's own frames may hold anything.
bool Loadable(const std::string& uri) {
  // Lower case and interned, never to be freed.
  const char* scheme = g_uri_peek_scheme(uri.c_str());
  return scheme && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
}

bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  char* disposition = nullptr;
  if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
    return false;
  const own::GCharPtr owned(disposition);
  return owned && g_ascii_strcasecmp(owned.get(), "attachment") == 0;
}

// The ports that browsers keep for other services and never connect to (the Fetch standard's
// list, which the engine follows).
bool BlockedPort(int port) {
  static constexpr int kBlocked[] = {
      1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,
      42,   43,   53,   69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,
      111,  113,  115,  117,  119,  123,  135,  137,  139,  143,  161,  179,  389,  427,
      465,  512,  513,  514,  515,  526,  530,  531,  532,  540,  548,  554,  556,  563,
      587,  601,  636,  989,  990,  993,  995,  1719, 1720, 1723, 2049, 3659, 4045, 4190,
      5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080};
  for (const int blocked : kBlocked)
    if (port == blocked) return true;
  return false;
}

// Why the engine would not fetch `uri` at all.
std::string RefusedAddress(const std::string& uri) {
  const own::Handle<GUri, g_uri_unref> parsed(g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr));
  const int port = parsed ? g_uri_get_port(parsed.get()) : -1;
  if (port > 0 && BlockedPort(port))
    return "the browser does not connect to port " + std::to_string(port) +
           ", which is kept for other services";
  return "the browser does not fetch that address";
}

// Why the view cannot show a response as the new document; empty when it can.
std::string UnshownResponse(WebKitResponsePolicyDecision* decision) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  const guint status = webkit_uri_response_get_status_code(response);
  // A page of the server's that says the user must sign in is no page to submit or show
  // (without a request for credentials, which ends the load before).
  if (status == 401) return "the server asks for a user name and password (HTTP 401)";
  if (status == 407) return "the proxy asks for a user name and password (HTTP 407)";
  if (status == 204 || status == 205)
    return "the server sent no content (HTTP " + std::to_string(status) + ")";
  if (IsAttachment(response)) return "the server sent a file to download, which is not saved";
  if (!webkit_response_policy_decision_is_mime_type_supported(decision))
    return "the server sent content of type " + Text(webkit_uri_response_get_mime_type(response)) +
           ", which cannot be shown";
  return {};
}

}  // namespace

void BrowserCore::BeginNavigation() {
  everStarted = true;
  pending = true;
  awaitingStart = true;
  stopping = false;
  causeKnown = false;
  ++serial;
}

void BrowserCore::Fail(const std::string& uri, const std::string& cause) {
  if (causeKnown) return;
  FailWith("The page " + Shown(uri) + " did not load: " + cause + ".");
}

void BrowserCore::FailWith(const std::string& message) {
  causeKnown = true;
  failure = {ui::NewFault(), ++serial, message};
}

int BrowserCore::ReadyState() const {
  if (!everStarted) return dom::kUninitialized;
  if (pending) return dom::kLoading;
  // The load failed before any document came, or the renderer stopped and took it along.
  if (!hasDocument) return dom::kUninitialized;
  // The load ends after the document's load event, so it is complete then even when its
  // reports stopped short (a page the server sandboxes runs no scripts, ours included).
  if (loadFinished) return dom::kComplete;
  // A committed document that runs no scripts can only be judged by its load.
  if (token.empty()) return dom::kLoading;
  if (docState == dom::kComplete) return dom::kInteractive;
  return docState;
}

void BrowserCore::OnLoadChanged(WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      everStarted = true;
      pending = true;
      awaitingStart = false;
      causeKnown = false;
      break;
    case WEBKIT_LOAD_COMMITTED:
      pending = false;
      hasDocument = true;
      stopped = {};
      loadFinished = false;
      token.clear();
      kind.clear();
      docState = dom::kLoading;
      // An address the engine will not fetch (a port it keeps for other services) brings an
      // empty page in its place, with no failure reported: that is no page of the site.
      if (Text(webkit_web_view_get_uri(view.get())) == "about:blank" && Loadable(requested)) {
        hasDocument = false;
        Fail(requested, RefusedAddress(requested));
      }
      break;
    case WEBKIT_LOAD_FINISHED:
      if (awaitingStart) break;  // an earlier load, ended by the program's new navigation
      if (pending) {
        // Ended with neither a document nor a reported failure.
        pending = false;
        Fail(Text(webkit_web_view_get_uri(view.get())), "no page came");
      } else {
        loadFinished = true;
      }
      break;
    default:
      break;
  }
}

void BrowserCore::OnLoadFailed(const char* uri, const GError* error) {
  if (awaitingStart) return;  // an earlier load, ended by the program's new navigation
  // The document held before, if any, is still the one shown.
  pending = false;
  const bool cancelled =
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (cancelled && stopping) return;
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)) {
    // The engine says so also of an address that is not on the web at all (about:, data:),
    // after an empty page took the load's place.
    hasDocument = false;
    const std::string failing = Text(uri);
    if (Loadable(failing)) return Fail(failing, RefusedAddress(failing));
    return Fail(requested.empty() ? failing : requested,
                "it was sent on to " + Shown(failing) + ", an address the program does not open");
  }
  Fail(Text(uri), cancelled ? "its load was stopped" : Text(error->message));
}

bool BrowserCore::OnDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No new windows; a navigation of the program that goes there brings this view nothing.
    if (awaitingStart) {
      awaitingStart = false;
      pending = false;
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      Fail(Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))),
           "it is meant for another window or frame");
    }
    webkit_policy_decision_ignore(decision);
    return true;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
    return OnNavigationPolicy(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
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

bool BrowserCore::OnNavigationPolicy(WebKitNavigationPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  const std::string uri =
      Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
  const bool redirect = webkit_navigation_action_is_redirect(action);
  // Only the program's own navigations and their redirects: a frame of the page may go where
  // it likes, as in any browser.
  if (awaitingStart) requested = uri;
  const bool ours = awaitingStart || (redirect && pending);
  if (!ours || Loadable(uri)) return false;
  pending = false;
  awaitingStart = false;
  Fail(redirect ? requested : uri,
       redirect ? "it was sent on to " + Shown(uri) + ", an address the program does not open"
                : "it is an address the program does not open");
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return true;
}

bool BrowserCore::OnAuthenticate(WebKitAuthenticationRequest* request) {
  // The load ends here, cancelled; this is its cause.
  pending = false;
  Fail(requested.empty() ? Text(webkit_web_view_get_uri(view.get())) : requested,
       webkit_authentication_request_is_for_proxy(request)
           ? "the proxy asks for a user name and password (HTTP 407)"
           : "the server asks for a user name and password (HTTP 401)");
  webkit_authentication_request_cancel(request);
  return true;
}

void BrowserCore::OnTerminated(WebKitWebProcessTerminationReason reason) {
  if (ending && reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    stopped = ending;
  } else {
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory"
                      : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "it was ended on request"
                                                                       : "it crashed or was killed";
    stopped = {ui::NewFault(), ++serial, std::string("The page's renderer stopped: ") + why + "."};
  }
  ending = {};
  failure = stopped;
  pending = false;
  awaitingStart = false;
  hasDocument = false;
  loadFinished = false;
  token.clear();
  kind.clear();
  docState = dom::kLoading;
}

void BrowserCore::OnStateMessage(const std::string& message) {
  // Reports of the old document that arrive after a navigation began must not count.
  if (pending) return;
  std::istringstream in(message);
  std::string messageToken, state, messageKind;
  in >> messageToken >> state >> messageKind;
  if (messageToken.empty()) return;
  if (messageToken != token) {
    token = messageToken;
    kind = messageKind;
  }
  docState = state == "complete"      ? dom::kComplete
             : state == "interactive" ? dom::kInteractive
                                      : dom::kLoading;
}

void BrowserCore::EndUnresponsivePage() {
  if (stopped) return;
  ending = {ui::NewFault(), ++serial,
            "The page stopped answering: a call into it took longer than " +
                dom::Seconds(bridge.Limit()) + ", so it was ended."};
  // The engine tells of the end before this returns; should it not, the page is gone all the
  // same, and its late word changes nothing.
  webkit_web_view_terminate_web_process(view.get());
  if (!stopped) OnTerminated(WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
}

ScriptResult BrowserCore::Call(CallArgs args, const std::string& doc) {
  if (stopped) throw PageFault(stopped);
  args.doc = doc;
  try {
    return bridge.Call(args);
  } catch (const CallTimedOut&) {
    EndUnresponsivePage();
    throw PageFault(stopped);
  } catch (const dom::Error&) {
    // The engine's own words for a call cut short by the renderer's end say nothing useful.
    if (stopped) throw PageFault(stopped);
    throw;
  }
}

PendingCall BrowserCore::Send(CallArgs args, const std::string& doc) {
  if (stopped) throw PageFault(stopped);
  args.doc = doc;
  return bridge.Send(args);
}

ScriptResult BrowserCore::Wait(const PendingCall& call) {
  try {
    return bridge.Wait(call);
  } catch (const CallTimedOut&) {
    EndUnresponsivePage();
    throw PageFault(stopped);
  } catch (const dom::Error&) {
    if (stopped) throw PageFault(stopped);
    throw;
  }
}

}  // namespace webkit
