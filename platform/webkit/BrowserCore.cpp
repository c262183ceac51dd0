#include "webkit/BrowserCore.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "own/Handle.h"
#include "webkit/PageProcess.h"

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

// The one wording of a load that brought no page; the cause is a clause in the program's words.
std::string DidNotLoad(const std::string& uri, const std::string& cause) {
  // TRANSLATORS: the page's address, then why, in the program's words.
  return l10n::Format(_("The page %s did not load: %s."), {Shown(uri), cause});
}

// The origin of `uri` as a browser writes it ("http://[::1]:8080", no default port); empty for
// an address without a host.
std::string OriginOf(const std::string& uri) {
  const own::Handle<GUri, g_uri_unref> parsed(g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!parsed || !g_uri_get_host(parsed.get())) return {};
  const own::GCharPtr scheme(g_ascii_strdown(g_uri_get_scheme(parsed.get()), -1));
  const own::GCharPtr host(g_ascii_strdown(g_uri_get_host(parsed.get()), -1));
  const bool ipv6 = std::strchr(host.get(), ':') != nullptr;
  const int port = g_uri_get_port(parsed.get());
  const int usual = g_str_equal(scheme.get(), "https")  ? 443
                    : g_str_equal(scheme.get(), "http") ? 80
                                                        : -1;
  const own::GCharPtr origin(
      port > 0 && port != usual
          ? g_strdup_printf(ipv6 ? "%s://[%s]:%d" : "%s://%s:%d", scheme.get(), host.get(), port)
          : g_strdup_printf(ipv6 ? "%s://[%s]" : "%s://%s", scheme.get(), host.get()));
  return origin.get();
}

// The pages the program opens are on the web.
bool Loadable(const std::string& uri) {
  // Lower case and interned, never to be freed.
  const char* scheme = g_uri_peek_scheme(uri.c_str());
  return scheme && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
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
    return l10n::Format(_("the browser does not connect to port %s, which is kept for other "
                          "services"),
                        {std::to_string(port)});
  return _("the browser does not fetch that address");
}

std::string SentOnTo(const std::string& uri) {
  return l10n::Format(_("it was sent on to %s, an address the program does not open"),
                      {Shown(uri)});
}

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
  // A page of the server's that says the user must sign in is no page to submit or show
  // (where it asks for credentials, the request for them ends the load before).
  if (status == 401) return _("the server asks for a user name and password (HTTP 401)");
  if (status == 407) return _("the proxy asks for a user name and password (HTTP 407)");
  if (status == 204 || status == 205)
    return l10n::Format(_("the server sent no content (HTTP %s)"), {std::to_string(status)});
  if (IsAttachment(response)) return _("the server sent a file to download, which is not saved");
  if (!webkit_response_policy_decision_is_mime_type_supported(decision))
    return l10n::Format(_("the server sent content of type %s, which cannot be shown"),
                        {Text(webkit_uri_response_get_mime_type(response))});
  return {};
}

}  // namespace

BrowserCore::~BrowserCore() {
  StopWatchingResource();
  if (refusedNotice_) g_source_remove(refusedNotice_);
}

Navigation BrowserCore::BeginNavigation(bool submission) {
  ++serial_;
  requestSeen_ = false;
  unaskedLoads_ = 0;
  unaskedRefused_ = false;
  still_ = false;
  stepStart_ = std::chrono::steady_clock::now();
  submitting_ = submission;
  loadedAgain_ = false;
  StopWatchingResource();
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
  if (CauseKnown()) {
    failingStatus_ = 0;
    return;
  }
  Record(DidNotLoad(uri, cause));
}

void BrowserCore::FailInEngineWords(const std::string& uri, const std::string& words) {
  if (CauseKnown()) {
    failingStatus_ = 0;
    return;
  }
  // TRANSLATORS: the page's address, then why, in the browser engine's own words, which stay as
  // they are: no full stop follows them.
  Record(l10n::Format(_("The page %s did not load: %s"), {Shown(uri), words}));
}

void BrowserCore::FailNow(const std::string& uri, const std::string& cause) {
  Record(DidNotLoad(uri, cause));
  if (navigation_ != Navigation::Requested) navigation_ = Navigation::Failed;
}

void BrowserCore::Record(const std::string& message) {
  failure_ = {ui::NewFault(), ++serial_, message, std::exchange(failingStatus_, 0)};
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
  constexpr std::size_t kRetiredKept = 16;
  if (!token_.empty()) {
    retired_.push_back(token_);
    if (retired_.size() > kRetiredKept) retired_.pop_front();
  }
  token_.clear();
  kind_.clear();
  docState_ = dom::kLoading;
}

void BrowserCore::RecordAnswer() {
  answer_ = {};
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view.get());
  WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
  if (!response) return;
  answer_.status = static_cast<int>(webkit_uri_response_get_status_code(response));
  if (answer_.status == 0) return;
  answer_.reason = Text(soup_status_get_phrase(static_cast<guint>(answer_.status)));
  if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response))
    answer_.retryAfter = Text(soup_message_headers_get_one(headers, "Retry-After"));
  if (answer_.status >= 400) answer_.fault = ui::NewFault();
}

bool BrowserCore::HoldsOwnDocument() const {
  // A load of the page's own under way takes the document away.
  if (navigation_ == Navigation::Loading && !ownLoad_) return false;
  return held_ != Held::None && ownCommit_ != 0 && ownCommit_ == commits_;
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
      // Only the main frame's loads come here; one the program did not start is the page's own.
      if (navigation_ != Navigation::Requested) ++unaskedLoads_;
      ownLoad_ = navigation_ == Navigation::Requested;
      navigation_ = Navigation::Loading;
      break;
    case WEBKIT_LOAD_COMMITTED:
      // While the program's navigation has not begun, what commits is an earlier load's.
      if (navigation_ == Navigation::Loading) navigation_ = Navigation::Ended;
      if (navigation_ == Navigation::Refused) navigation_ = Navigation::Failed;
      held_ = Held::Loading;
      stopped_ = {};
      // A navigation may bring its document in another process.
      findPagePids_ = true;
      StopWatchingResource();
      ForgetDocument();
      ++commits_;
      if (std::exchange(ownLoad_, false)) ownCommit_ = commits_;
      RecordAnswer();
      // An address the engine will not fetch (a port it keeps for other services) brings an
      // empty page in its place, with no failure reported: that is no page of the site.
      if (Text(webkit_web_view_get_uri(view.get())) == "about:blank" && Loadable(requested_)) {
        held_ = Held::None;
        Fail(requested_, RefusedAddress(requested_));
      }
      break;
    case WEBKIT_LOAD_FINISHED:
      switch (navigation_) {
        case Navigation::Requested:  // an earlier load, ended by the program's new navigation
          break;
        case Navigation::Loading:
        case Navigation::Refused:
          // Ended with neither a document nor, unless Refused, a reported failure.
          navigation_ = navigation_ == Navigation::Refused ? Navigation::Failed : Navigation::Ended;
          Fail(Text(webkit_web_view_get_uri(view.get())), _("no page came"));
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

bool BrowserCore::LoadAgain(const char* uri, const GError* error) {
  // The engine's own connection ahead of a load can end the load with it, untold why: on a
  // certificate it refuses, that refusal then never comes. Only a page fetched, never a form
  // posted, is asked for again, and only once.
  if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) || submitting_ || loadedAgain_ ||
      navigation_ != Navigation::Loading || requested_.empty() || Text(uri) != requested_)
    return false;
  loadedAgain_ = true;
  navigation_ = Navigation::Requested;
  requestSeen_ = false;
  webkit_web_view_load_uri(view.get(), requested_.c_str());
  return true;
}

void BrowserCore::OnLoadFailed(const char* uri, const GError* error) {
  // An earlier load, ended by the program's new navigation.
  if (navigation_ == Navigation::Requested) return;
  if (LoadAgain(uri, error)) return;
  // The document held before, if any, is still the one shown.
  if (navigation_ == Navigation::Loading) navigation_ = Navigation::Ended;
  if (navigation_ == Navigation::Refused) navigation_ = Navigation::Failed;
  const bool cancelled =
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (cancelled && navigation_ == Navigation::Stopped) return;
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)) {
    // Said also of an address that is not on the web at all (about:, data:), after an empty
    // page took the load's place.
    held_ = Held::None;
    ForgetDocument();
    const std::string failing = Text(uri);
    if (Loadable(failing)) return Fail(failing, RefusedAddress(failing));
    return Fail(requested_.empty() ? failing : requested_, SentOnTo(failing));
  }
  if (cancelled) return Fail(Text(uri), _("its load was stopped"));
  FailInEngineWords(Text(uri), Text(error->message));
}

bool BrowserCore::OnDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No new windows; a navigation of the program that goes there brings this view nothing.
    if (navigation_ == Navigation::Requested) {
      navigation_ = Navigation::Ended;
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      Fail(Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))),
           _("it is meant for another window or frame"));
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
  if (const guint status = webkit_uri_response_get_status_code(
          webkit_response_policy_decision_get_response(response));
      status == 401 || status == 407 || status == 204 || status == 205)
    FailingStatus(static_cast<int>(status));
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
  // The first decision after the program asked is its navigation's; one of a frame of the old
  // page that comes later is not.
  const bool requested = navigation_ == Navigation::Requested && !requestSeen_;
  if (requested) {
    requested_ = uri;
    requestSeen_ = true;
  }
  // The program's submission goes to the site alone, whatever the page made of its form after
  // the program looked; refused here, the request is never sent.
  if (requested && submitting_ && !submitOrigin.empty() && OriginOf(uri) != submitOrigin) {
    navigation_ = Navigation::Ended;
    Fail(uri, l10n::Format(_("it would go to another site than %s, so nothing was sent"),
                           {submitOrigin}));
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
  }
  const bool asked = requested || (redirect && Pending());
  if (!asked && !FollowUnasked()) {
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
  }
  // Only the program's own navigations and their redirects: a frame of the page may go where
  // it likes, as in any browser.
  if (!asked || Loadable(uri)) return false;
  // Ignored before it began, the program's navigation brings no events of its own.
  if (requested) navigation_ = Navigation::Ended;
  Fail(redirect ? requested_ : uri,
       redirect ? SentOnTo(uri) : _("it is an address the program does not open"));
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return true;
}

bool BrowserCore::FollowUnasked() {
  // The decisions of frames come here too, so the page's loads are counted where only the main
  // frame's arrive, and what is refused past the bound is whatever the page then starts.
  if (still_) return false;
  if (unaskedLoads_ < kUnaskedLoadsFollowed) return true;
  if (std::exchange(unaskedRefused_, true)) return false;
  using namespace std::chrono;
  // In tenths of a second, and never "0 seconds".
  const auto tenths = std::max<milliseconds::rep>(
      1, (duration_cast<milliseconds>(steady_clock::now() - stepStart_).count() + 50) / 100);
  const unsigned long loads = static_cast<unsigned long>(unaskedLoads_) + 1;
  const std::string count = l10n::Format(
      // TRANSLATORS: how many times the page was loaded, as in "6 loads in 0.8 seconds".
      l10n::TranslatePlural("%s load", "%s loads", loads), {std::to_string(loads)});
  refused_ = {ui::NewFault(), ++serial_,
              l10n::Format(_("The site keeps reloading the page (%s in %s), so the program "
                             "stopped following it."),
                           {count, l10n::Seconds(milliseconds(tenths * 100))})};
  failure_ = refused_;
  // Told from the main loop, never inside the engine's own signal.
  if (refusedNotice_) g_source_remove(refusedNotice_);
  refusedNotice_ = g_idle_add(
      [](gpointer data) {
        auto* core = static_cast<BrowserCore*>(data);
        core->refusedNotice_ = 0;
        if (core->onUnaskedRefused) core->onUnaskedRefused(core->refused_);
        return G_SOURCE_REMOVE;
      },
      this);
  return false;
}

bool BrowserCore::OnAuthenticate(WebKitAuthenticationRequest* request) {
  // The load ends cancelled; this is its cause.
  FailingStatus(webkit_authentication_request_is_for_proxy(request) ? 407 : 401);
  Fail(requested_.empty() ? Text(webkit_web_view_get_uri(view.get())) : requested_,
       webkit_authentication_request_is_for_proxy(request)
           ? _("the proxy asks for a user name and password (HTTP 407)")
           : _("the server asks for a user name and password (HTTP 401)"));
  webkit_authentication_request_cancel(request);
  return true;
}

void BrowserCore::CheckPageMemory() {
  if (stopped_) return;
  // Finding the processes costs a walk down the process tree; reading one's memory, a small file.
  if (std::exchange(findPagePids_, false)) pagePids_ = PageProcessIds();
  for (const long pid : pagePids_) {
    const long kb = OwnMemoryKb(pid);
    if (kb < 0) findPagePids_ = true;
    if (kb <= static_cast<long>(memoryLimitMb) * 1024) continue;
    ending_ = {ui::NewFault(), ++serial_,
               l10n::Format(_("The page used more than %s MB of memory and was ended."),
                            {std::to_string(memoryLimitMb)})};
    webkit_web_view_terminate_web_process(view.get());
    if (!stopped_) OnTerminated(WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
    findPagePids_ = true;
    return;
  }
}

void BrowserCore::EndUnresponsivePage() {
  if (stopped_) return;
  ending_ = {ui::NewFault(), ++serial_,
             l10n::Format(_("The page stopped answering: a call into it took longer than %s, so it "
                            "was ended."),
                          {l10n::Seconds(bridge.Limit())})};
  // The engine tells of the end before this returns; should it not, the page is gone all the
  // same, and its late word changes nothing.
  webkit_web_view_terminate_web_process(view.get());
  if (!stopped_) OnTerminated(WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
}

void BrowserCore::OnResourceLoadStarted(WebKitWebResource* resource) {
  if (!Pending() || requested_.empty() || Text(webkit_web_resource_get_uri(resource)) != requested_)
    return;
  StopWatchingResource();
  watched_ = own::GObjectPtr<WebKitWebResource>(WEBKIT_WEB_RESOURCE(g_object_ref(resource)));
  g_signal_connect(resource, "failed", G_CALLBACK(OnNavigationResourceFailed), this);
}

void BrowserCore::OnNavigationResourceFailed(WebKitWebResource*, GError* error, gpointer data) {
  auto* core = static_cast<BrowserCore*>(data);
  if (core->Pending() &&
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
    core->cancelledByEngine_ = true;
}

void BrowserCore::StopWatchingResource() {
  if (watched_) g_signal_handlers_disconnect_by_data(watched_.get(), this);
  watched_ = {};
  cancelledByEngine_ = false;
}

void BrowserCore::OnTerminated(WebKitWebProcessTerminationReason reason) {
  if (ending_ && reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    stopped_ = ending_;
  } else if (reason == WEBKIT_WEB_PROCESS_CRASHED && cancelledByEngine_ && Pending()) {
    // The engine tells nothing more: where the site sent it never reaches this process.
    stopped_ = {ui::NewFault(), ++serial_,
                DidNotLoad(requested_, _("the browser ended its load and its renderer, as it "
                                         "does when a site sends it on to a file on this "
                                         "computer"))};
  } else if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
    stopped_ = {ui::NewFault(), ++serial_,
                // TRANSLATORS: %s is the limit in megabytes, as "1024".
                l10n::Format(_("The page used more than %s MB of memory and was ended."),
                             {std::to_string(memoryLimitMb)})};
  } else {
    const char* why = reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API
                          ? _("it was ended on request")
                          : _("it crashed or was killed");
    stopped_ = {ui::NewFault(), ++serial_,
                l10n::Format(_("The page's renderer stopped: %s."), {why})};
  }
  ending_ = {};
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
  if (std::find(retired_.begin(), retired_.end(), messageToken) != retired_.end()) return;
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
  } catch (const CallTimedOut&) {
    EndUnresponsivePage();
    throw PageFault(stopped_);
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
  } catch (const CallTimedOut&) {
    EndUnresponsivePage();
    throw PageFault(stopped_);
  } catch (const dom::Error&) {
    if (stopped_) throw PageFault(stopped_);
    throw;
  }
}

}  // namespace webkit
