#include "webkit/WebBrowser.h"

#include <glibmm/main.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include "dom/Strings.h"
#include "webkit/BrowserCore.h"
#include "webkit/DomObjects.h"
#include "webkit/FindDialog.h"
#include "webkit/GPtr.h"
#include "webkit/PageScripts.h"
#include "webkit/ViewSnapshot.h"

namespace webkit {
namespace {

// Whatever starts a download (a page's link, a frame's answer), nothing is written to disk.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  webkit_download_cancel(download);
}

WebKitWebView* NewView() {
  // Ephemeral: nothing the pages store outlives the run or reaches the disk.
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_ephemeral());
  g_signal_connect(context.get(), "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_in_world(content.get(), kStateChannel,
                                                                       kWorld);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kDocumentStartScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  webkit_user_script_unref(script);
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  // Accelerated compositing makes every script call several times slower here.
  webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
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

void OnStateMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  G_GNUC_END_IGNORE_DEPRECATIONS
  char* text = jsc_value_to_string(value);
  static_cast<BrowserCore*>(data)->OnStateMessage(text ? text : "");
  g_free(text);
}

}  // namespace

WebBrowser::WebBrowser(std::chrono::milliseconds scriptLimit)
    : core_(std::make_shared<BrowserCore>(NewView(), scriptLimit)) {
  g_signal_connect(core_->view, "load-changed", G_CALLBACK(OnLoadChanged), core_.get());
  g_signal_connect(core_->view, "load-failed", G_CALLBACK(OnLoadFailed), core_.get());
  g_signal_connect(core_->view, "decide-policy", G_CALLBACK(OnDecidePolicy), core_.get());
  g_signal_connect(core_->view, "web-process-terminated", G_CALLBACK(OnTerminated), this);
  g_signal_connect(webkit_web_view_get_user_content_manager(core_->view),
                   (std::string("script-message-received::") + kStateChannel).c_str(),
                   G_CALLBACK(OnStateMessage), core_.get());
  core_->showFindDialog = [this] { ShowOwnFindDialog(); };
}

WebBrowser::~WebBrowser() {
  // Page objects may outlive the control and must not reach its dialog.
  core_->showFindDialog = nullptr;
  terminatedNotice_.disconnect();
  g_signal_handlers_disconnect_by_data(core_->view, this);
  g_signal_handlers_disconnect_by_data(core_->view, core_.get());
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(core_->view),
                                       core_.get());
  // The page's process ends with the control, also when a script of the page's own holds it:
  // calls still waiting for it end now rather than never.
  webkit_web_view_terminate_web_process(core_->view);
}

Gtk::Widget& WebBrowser::Widget() { return *Glib::wrap(GTK_WIDGET(core_->view)); }

GtkWidget* WebBrowser::Handle() { return GTK_WIDGET(core_->view); }

void WebBrowser::Navigate(const std::u16string& url) {
  core_->BeginNavigation();
  webkit_web_view_load_uri(core_->view, dom::ToAnsi(url).c_str());
}

int WebBrowser::ReadyState() const { return core_->ReadyState(); }

std::uint64_t WebBrowser::Serial() const { return core_->serial; }

const Failure* WebBrowser::FailureSince(std::uint64_t since) const {
  return core_->failure && core_->failure.serial > since ? &core_->failure : nullptr;
}

void WebBrowser::Stop() {
  core_->stopping = true;
  core_->pending = false;
  core_->awaitingStart = false;
  webkit_web_view_stop_loading(core_->view);
}

void WebBrowser::OnTerminated(WebKitWebView*, int reason, gpointer data) {
  auto* self = static_cast<WebBrowser*>(data);
  self->core_->OnTerminated(static_cast<WebKitWebProcessTerminationReason>(reason));
  // Listeners run from the main loop, never inside the engine's own signal.
  self->terminatedNotice_.disconnect();
  self->terminatedNotice_ = Glib::signal_idle().connect([self, failure = self->core_->stopped] {
    if (self->OnProcessTerminated) self->OnProcessTerminated(failure);
    return false;
  });
}

dom::ObjectPtr WebBrowser::Document() {
  if (core_->token.empty() || !core_->hasDocument) return nullptr;
  return std::make_shared<WkDocument>(core_, core_->token, core_->kind == "html");
}

gfx::Bitmap WebBrowser::SnapshotDocument() {
  if (core_->stopped) throw PageFault(core_->stopped);
  return webkit::SnapshotDocument(core_->view, core_->bridge.Limit());
}

void WebBrowser::SetFindDialog(std::function<void()> show) {
  core_->showFindDialog = std::move(show);
}

bool WebBrowser::FindDialogOpen() const { return findDialog_ && findDialog_->get_visible(); }

void WebBrowser::ShowOwnFindDialog() {
  if (!findDialog_) findDialog_ = std::make_unique<FindDialog>(core_->view);
  findDialog_->Present();
}

std::uint64_t WebBrowser::ScriptCalls() const { return core_->bridge.Calls(); }

}  // namespace webkit
