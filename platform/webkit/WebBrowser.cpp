#include "webkit/WebBrowser.h"

#include <glibmm/main.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "own/GLib.h"
#include "webkit/BrowserCore.h"
#include "webkit/DomObjects.h"
#include "webkit/FindDialog.h"
#include "webkit/LayoutZoom.h"
#include "webkit/PageScripts.h"
#include "webkit/PageWindows.h"
#include "webkit/SandboxInfo.h"
#include "webkit/Scrollbars.h"
#include "webkit/ViewSnapshot.h"
#include "webkit/WindowUpdateLock.h"

namespace webkit {
namespace {

// The program's own look at the page's memory, from outside the page's process: it is what ends
// a page that grows fast. The engine's look, from the page's own main thread, is the second
// line; each costs the page's process about 2 ms, which five times a second was nearly all the
// processor an idle page used.
constexpr unsigned kMemoryWatchMs = 200;
constexpr double kMemoryPollSeconds = 5;

// Whatever starts a download (a page's link, a frame's answer), nothing is written to disk.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  webkit_download_cancel(download);
}

// The engine as lean as the lookup allows: caches sized for one document at a time, and the
// features it never uses (sound, video, cameras, WebGL) off, so they are never started.
void LeanEngine(WebKitWebContext* context, WebKitSettings* settings) {
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_settings_set_enable_media(settings, FALSE);
  webkit_settings_set_enable_mediasource(settings, FALSE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  webkit_settings_set_enable_webaudio(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
}

// The engine opens a GL display in this process when its context is made, and the only GL here
// is software rendering built on a compiler (some 45 MB resident); this process never draws
// with it, the page process does. The GL loader reads its list of drivers from the environment,
// so while the context is made that list names no driver, and it is put back before the engine
// starts its processes, which need it. A list the user has set is left alone.
WebKitWebContext* NewContextWithoutGl(unsigned memoryLimitMb) {
  constexpr const char* kGlDrivers = "__EGL_VENDOR_LIBRARY_FILENAMES";
  const bool userSet = g_getenv(kGlDrivers) != nullptr;
  if (!userSet) g_setenv(kGlDrivers, "/dev/null", TRUE);
  // The page process is ended once it holds more than the limit.
  const own::Handle<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free> memory(
      webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(memory.get(), memoryLimitMb);
  webkit_memory_pressure_settings_set_kill_threshold(memory.get(), 1.0);
  webkit_memory_pressure_settings_set_poll_interval(memory.get(), kMemoryPollSeconds);
  // Ephemeral: nothing the pages store outlives the run or reaches the disk.
  own::GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new_ephemeral());
  auto* context =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(),
                                      "memory-pressure-settings", memory.get(), nullptr));
  if (!userSet) g_unsetenv(kGlDrivers);
  return context;
}

WebKitWebView* NewView(unsigned memoryLimitMb) {
  own::GObjectPtr<WebKitWebContext> context(NewContextWithoutGl(memoryLimitMb));
  g_signal_connect(context.get(), "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
  // The page process runs in the engine's bubblewrap sandbox; where the machine cannot run it
  // (no user namespaces, some containers) the engine says so on standard error and goes on
  // without it.
  webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
  // It leaves its description of each sandbox on disk; that goes when the program ends.
  RemoveSandboxInfoAtExit();
  // Certificates are checked as browsers do, against the system's store; a page that fails
  // is not loaded (the engine's default, stated so that it stays).
  webkit_website_data_manager_set_tls_errors_policy(
      webkit_web_context_get_website_data_manager(context.get()), WEBKIT_TLS_ERRORS_POLICY_FAIL);
  own::GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_in_world(content.get(), kStateChannel,
                                                                       kWorld);
  const own::Handle<WebKitUserScript, webkit_user_script_unref> script(
      webkit_user_script_new_for_world(kDocumentStartScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr,
                                       nullptr));
  webkit_user_content_manager_add_script(content.get(), script.get());
  HideOverlayScrollbars(content.get());
  own::GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  // Accelerated compositing makes every script call several times slower here.
  webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // A document restored from the page cache comes back without a run of the start script, so
  // the control would not learn it; going back and forward loads the document anew instead.
  webkit_settings_set_enable_page_cache(settings.get(), FALSE);
  LeanEngine(context.get(), settings.get());
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                            "user-content-manager", content.get(), "settings",
                                            settings.get(), nullptr));
  g_object_ref_sink(view);
  return view;
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  static_cast<BrowserCore*>(data)->OnLoadChanged(event);
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer data) {
  static_cast<BrowserCore*>(data)->OnLoadFailed(uri, error);
  // No error page of the engine's: it would be one more load, racing the next navigation, and
  // the failure is told in words. The document held before stays.
  return TRUE;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  return static_cast<BrowserCore*>(data)->OnDecidePolicy(decision, type);
}

void OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*,
                           gpointer data) {
  static_cast<BrowserCore*>(data)->OnResourceLoadStarted(resource);
}

gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data) {
  return static_cast<BrowserCore*>(data)->OnAuthenticate(request);
}

// Pages ask for nothing: notifications, location, camera, microphone, pointer lock and the rest
// are refused.
gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

// No page opens a window of its own; window.open answers null.
GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

std::string CertificateProblem(GTlsCertificateFlags errors) {
  if (errors & G_TLS_CERTIFICATE_UNKNOWN_CA) return _("it is not signed by a trusted authority");
  if (errors & G_TLS_CERTIFICATE_BAD_IDENTITY) return _("it was made out for another site");
  if (errors & G_TLS_CERTIFICATE_NOT_ACTIVATED) return _("it is not valid yet");
  if (errors & G_TLS_CERTIFICATE_EXPIRED) return _("it has expired");
  if (errors & G_TLS_CERTIFICATE_REVOKED) return _("it has been revoked");
  if (errors & G_TLS_CERTIFICATE_INSECURE) return _("its algorithm is considered insecure");
  return _("it could not be verified");
}

// The engine has already refused the page; this only says so. Handled here, so the engine
// shows no error page of its own and no general load failure follows.
gboolean OnTlsErrors(WebKitWebView*, const char* failingUri, GTlsCertificate*,
                     GTlsCertificateFlags errors, gpointer data) {
  auto* core = static_cast<BrowserCore*>(data);
  // A failure of the navigation like any other: the wait for it ends with this message.
  core->FailNow(failingUri ? failingUri : "",
                l10n::Format(_("its certificate was refused (%s)"), {CertificateProblem(errors)}));
  return TRUE;
}

void OnStateMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  G_GNUC_END_IGNORE_DEPRECATIONS
  const own::GCharPtr text(jsc_value_to_string(value));
  static_cast<BrowserCore*>(data)->OnStateMessage(text ? text.get() : "");
}

}  // namespace

void RunScriptsWithoutJit() { g_setenv("JSC_useJIT", "false", FALSE); }

WebBrowser::WebBrowser(std::chrono::milliseconds scriptLimit, unsigned memoryLimitMb)
    : core_(std::make_shared<BrowserCore>(NewView(memoryLimitMb), scriptLimit, memoryLimitMb)) {
  g_signal_connect(core_->view.get(), "load-changed", G_CALLBACK(OnLoadChanged), core_.get());
  g_signal_connect(core_->view.get(), "load-failed", G_CALLBACK(OnLoadFailed), core_.get());
  g_signal_connect(core_->view.get(), "decide-policy", G_CALLBACK(OnDecidePolicy), core_.get());
  g_signal_connect(core_->view.get(), "web-process-terminated", G_CALLBACK(OnTerminated), this);
  g_signal_connect(core_->view.get(), "permission-request", G_CALLBACK(OnPermissionRequest),
                   core_.get());
  g_signal_connect(core_->view.get(), "create", G_CALLBACK(OnCreate), core_.get());
  g_signal_connect(core_->view.get(), "authenticate", G_CALLBACK(OnAuthenticate), core_.get());
  g_signal_connect(core_->view.get(), "resource-load-started", G_CALLBACK(OnResourceLoadStarted),
                   core_.get());
  g_signal_connect(core_->view.get(), "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors),
                   core_.get());
  g_signal_connect(webkit_web_view_get_user_content_manager(core_->view.get()),
                   (std::string("script-message-received::") + kStateChannel).c_str(),
                   G_CALLBACK(OnStateMessage), core_.get());
  RefusePageWindows(core_->view.get());
  core_->showFindDialog = [this] { ShowOwnFindDialog(); };
  core_->onUnaskedRefused = [this](const Failure& failure) {
    if (OnNavigationRefused) OnNavigationRefused(failure);
  };
  memoryWatch_ = Glib::signal_timeout().connect(
      [core = core_.get()] {
        core->CheckPageMemory();
        return true;
      },
      kMemoryWatchMs);
  // Snapshots, the captcha band and the result region are positions in page pixels.
  KeepLayoutAtScreenPixels(core_->view.get());
}

WebBrowser::~WebBrowser() {
  // Page objects may outlive the control and must not reach its dialog.
  core_->showFindDialog = nullptr;
  core_->onUnaskedRefused = nullptr;
  memoryWatch_.disconnect();
  terminatedNotice_.disconnect();
  g_signal_handlers_disconnect_by_data(core_->view.get(), this);
  g_signal_handlers_disconnect_by_data(core_->view.get(), core_.get());
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(core_->view.get()),
                                       core_.get());
  // The page's process ends with the control, also when a script of the page's own holds it:
  // calls still waiting for it end now rather than never.
  webkit_web_view_terminate_web_process(core_->view.get());
}

Gtk::Widget& WebBrowser::Widget() { return *Glib::wrap(GTK_WIDGET(core_->view.get())); }

namespace {
// The lock this hold obtained; only such a lock is given back, never another holder's.
class WindowHold : public dom::UpdateHold {
 public:
  ~WindowHold() override { LockWindowUpdate(nullptr); }
};
}  // namespace

std::unique_ptr<dom::UpdateHold> WebBrowser::HoldUpdates() {
  if (!LockWindowUpdate(GTK_WIDGET(core_->view.get()))) return nullptr;
  return std::make_unique<WindowHold>();
}

void WebBrowser::Navigate(const std::u16string& url) {
  core_->BeginNavigation();
  webkit_web_view_load_uri(core_->view.get(), dom::ToAnsi(url).c_str());
}

int WebBrowser::ReadyState() const { return core_->ReadyState(); }

std::uint64_t WebBrowser::Serial() const { return core_->Serial(); }

const Failure* WebBrowser::FailureSince(std::uint64_t since) const {
  const Failure& failure = core_->LastFailure();
  return failure && failure.serial > since ? &failure : nullptr;
}

void WebBrowser::Stop() {
  core_->StopNavigation();
  webkit_web_view_stop_loading(core_->view.get());
}

void WebBrowser::HoldStill() { core_->HoldStill(); }

const PageAnswer& WebBrowser::Answer() const { return core_->Answer(); }

bool WebBrowser::HoldsOwnDocument() const { return core_->HoldsOwnDocument(); }

void WebBrowser::SubmitOnlyTo(const std::string& origin) { core_->submitOrigin = origin; }

std::string WebBrowser::Address() const {
  const char* uri = webkit_web_view_get_uri(core_->view.get());
  return uri ? uri : "";
}

void WebBrowser::OnTerminated(WebKitWebView*, int reason, gpointer data) {
  auto* self = static_cast<WebBrowser*>(data);
  self->core_->OnTerminated(static_cast<WebKitWebProcessTerminationReason>(reason));
  // Listeners run from the main loop, never inside the engine's own signal.
  self->terminatedNotice_.disconnect();
  self->terminatedNotice_ =
      Glib::signal_idle().connect([self, failure = self->core_->RendererStopped()] {
        if (self->OnProcessTerminated) self->OnProcessTerminated(failure);
        return false;
      });
}

dom::ObjectPtr WebBrowser::Document() {
  const std::string token = core_->DocumentToken();
  if (token.empty()) return nullptr;
  return std::make_shared<WkDocument>(core_, token, core_->DocumentKind() == "html");
}

std::optional<std::string> WebBrowser::ResponseHeader(const std::string& name) const {
  if (core_->DocumentToken().empty()) return std::nullopt;
  WebKitWebResource* resource = webkit_web_view_get_main_resource(core_->view.get());
  WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* value = headers ? soup_message_headers_get_one(headers, name.c_str()) : nullptr;
  if (!value) return std::nullopt;
  return std::string(value);
}

gfx::Bitmap WebBrowser::SnapshotDocument() {
  if (core_->RendererStopped()) throw PageFault(core_->RendererStopped());
  return webkit::SnapshotDocument(core_->view.get(), core_->bridge.Limit());
}

void WebBrowser::SetFindDialog(std::function<void()> show) {
  core_->showFindDialog = std::move(show);
}

bool WebBrowser::FindDialogOpen() const { return findDialog_ && findDialog_->get_visible(); }

void WebBrowser::ShowOwnFindDialog() {
  if (!findDialog_) findDialog_ = std::make_unique<FindDialog>(core_->view.get());
  findDialog_->Present();
}

std::uint64_t WebBrowser::ScriptCalls() const { return core_->bridge.Calls(); }

}  // namespace webkit
