// The window's controls and layout, and its creation and show handlers.
#include <gtkmm/cssprovider.h>
#include <pangomm/fontmap.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "Main.h"
#include "Settings.h"
#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "ui/Accessible.h"
#include "ui/Application.h"
#include "ui/Closing.h"
#include "ui/Dispatch.h"
#include "ui/FittedText.h"
#include "ui/Frame.h"
#include "ui/MessageBox.h"
#include "ui/MessagePump.h"
#include "ui/Resize.h"
#include "ui/WorkArea.h"

namespace {

constexpr int kClientWidth = 552;

// Every rule names the main window, so that the laid-out faces stay its own: the message boxes
// and menus follow the desktop's theme and text size.
const char* const kStyle = R"CSS(
#MainForm, #MainForm * {
    font-family: "MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", sans-serif;
    font-size: 11px; }
#MainForm button { min-height: 0; min-width: 0; padding: 0 2px; }
#MainForm entry { min-height: 0; padding: 0 3px; }
#MainForm #Panel1 { background-color: #ffffff; }
#MainForm #Panel2 { background-color: @theme_bg_color; }
/* The fields' own face, 16 pixels, inside a classic edit's thin frame. Their background is laid
   out, so their text is the laid-out window-text black in any theme, and grey when disabled. */
#MainForm #kaptcha, #MainForm #CIF { font-size: 16px; background: rgb(229, 229, 229);
    border-width: 1px; padding: 0 1px; color: #000000; caret-color: #000000; }
#MainForm #kaptcha:disabled, #MainForm #CIF:disabled { color: rgb(109, 109, 109); }
/* Five capitals of the laid-out face take some 52 pixels, and the captcha field holds 39 inside
   its frame: only a narrow face with a 16-pixel cell shows them whole. */
#MainForm #kaptcha { font-family: "MS Sans Serif", "Liberation Sans Narrow", "Arial Narrow",
    sans-serif; font-size: 14px; }
/* The flat help button lies on the white panel: its glyph is black, and its face stays light
   when the pointer is over it. */
#MainForm #Help { font-size: 16px; font-weight: bold; color: #000000; }
#MainForm #Help:hover, #MainForm #Help:active { background: rgb(229, 229, 229); color: #000000; }
#MainForm #Help.webdings { font-family: "Webdings"; }
)CSS";

bool FontInstalled(const Glib::RefPtr<Pango::Context>& context, const std::string& family) {
  for (const auto& candidate : context->list_families())
    if (candidate->get_name() == family) return true;
  return false;
}

}  // namespace

TMainForm::TMainForm(const Settings& settings)
    : WebBrowser1(settings.scriptTimeout, settings.pageMemoryMb),
      settings_(settings),
      client_(kClientWidth, kLaidOutClientHeight) {
  // The page process starts and the page loads while the widgets are built and the window
  // comes up.
  StartLookupPage();
  set_title(ui::Title());
  ui::UseFixedDialogFrame(*this);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  move(254, 48);
  CreateControls();
  ApplyStyle();
  NameForScreenReaders();
  ConnectHandlers();
  ui::SetMessageOwner(this);
  ui::Dispatch([this] { FormCreate(); });
}

TMainForm::~TMainForm() { ui::SetMessageOwner(nullptr); }

void TMainForm::CreateControls() {
  add(client_);
  // Siblings added later lie above earlier ones: the browser sits wholly under Panel1.
  client_.Place(Image2, {0, 66, 552, 700});
  client_.Place(browserCover_, {213, 4, 329, 57});
  client_.Place(Button1, {24, 512, 75, 25});
  client_.Place(Button2, {104, 512, 75, 25});
  client_.Place(Memo1, {104, 448, 89, 49});
  client_.Place(Button3, {184, 512, 75, 25});
  client_.Place(Button4, {424, 512, 89, 25});
  client_.Place(Button6, {24, 472, 75, 25});
  client_.Place(BitBtn1, {344, 512, 75, 25});
  client_.Place(Button7, {264, 512, 75, 25});
  client_.Place(Panel1, {0, 0, 551, 65});
  ui::Layout& panel = Panel1.Children();
  panel.Place(Image1, {6, 6, 204, 54});
  panel.Place(Shape1, {488, 37, 17, 17});
  panel.Place(Shape2, {520, 37, 17, 17});
  panel.Place(Help, {484, 5, 57, 26});
  panel.Place(kaptcha, {312, 9, 43, 24});
  panel.Place(CIF, {256, 36, 99, 24});
  panel.Place(bCropKaptcha, {216, 8, 89, 26});
  panel.Place(Verifica, {360, 5, 113, 26});
  panel.Place(NewButton, {360, 33, 113, 27});
  panel.Place(Panel2, {216, 36, 33, 25});
  client_.Place(Button8, {205, 474, 51, 26});
  Image2.add_events(Gdk::BUTTON_PRESS_MASK);
  Image2Menu.append(CopyItem);
  Image2Menu.append(SaveItem);
  Image2Menu.append(PrintItem);
  CopyItem.show();
  SaveItem.show();
  PrintItem.show();
  Image2Menu.attach_to_widget(Image2);

  CIF.set_text("000000000");
  CIF.set_placeholder_text("Cod fiscal");
  Help.set_relief(Gtk::RELIEF_NONE);
  Help.set_can_focus(false);
  Image2.set_can_focus(true);
  Verifica.set_sensitive(false);
  NewButton.set_sensitive(false);

  // The laid-out tab order, less the browser under Panel1. The toolkit passes over controls
  // that are hidden or disabled, so Tab goes round the ones the user can see and use.
  // The result picture, which has no place in the laid-out order, comes after the panel, so
  // that its menu is in reach of the keyboard.
  client_.set_focus_chain({&Button1, &Button2, &Memo1, &Button3, &Button4, &Button6, &BitBtn1,
                           &Button7, &Panel1, &Image2, &Button8});
  panel.set_focus_chain({&kaptcha, &CIF, &bCropKaptcha, &Verifica, &NewButton, &Panel2});

  show_all_children();
  for (Gtk::Widget* hidden :
       std::initializer_list<Gtk::Widget*>{&Button1, &Button2, &Memo1, &Button3, &Button4, &Button6,
                                           &BitBtn1, &Button7, &Shape1, &Shape2, &Button8})
    hidden->hide();
  for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{
           &Image2, &Button1, &Button2, &Memo1, &Button3, &Button4, &Button6, &BitBtn1, &Button7,
           &kaptcha, &CIF, &bCropKaptcha, &Verifica, &NewButton, &Button8})
    ui::FocusableOnlyWhenShown(*control);
}

void TMainForm::NameForScreenReaders() {
  ui::SetAccessibleName(kaptcha, "Cod de validare");
  ui::SetAccessibleName(CIF, "CIF (cod fiscal)");
  if (Gtk::Label* label = Panel2.Caption()) ui::SetAccessibleLabel(CIF, *label);
  ui::SetAccessibleName(Image1, "Imagine captcha", ui::AccessibleRole::Image);
  ui::SetAccessibleName(Image2, "Rezultat", ui::AccessibleRole::Image);
  // Not left unset: the toolkit tells a screen reader of no change from an unset description,
  // and the first answer's text would come unheard.
  ui::SetAccessibleDescription(Image2, "");
  ui::SetAccessibleDescription(kaptcha, "Tastați codul din imaginea captcha");
  // Its caption names the field beside it; what it does is said here.
  ui::SetAccessibleDescription(bCropKaptcha, "Decupează din nou imaginea captcha din pagină");
  // Each lamp is lit while its step is still to come.
  ui::SetAccessibleName(Shape1, "Pagina de căutare se încarcă", ui::AccessibleRole::Icon);
  ui::SetAccessibleName(Shape2, "Rezultatul se încarcă", ui::AccessibleRole::Icon);
  // Its caption is a symbol font's letter or a question mark.
  ui::SetAccessibleName(Help, "Ajutor");
}

void TMainForm::ApplyStyle() {
  set_name("MainForm");
  Panel1.set_name("Panel1");
  Panel2.set_name("Panel2");
  kaptcha.set_name("kaptcha");
  CIF.set_name("CIF");
  Help.set_name("Help");
  // The help symbol is the letter "s" of a symbol font; without that font a question mark
  // says the same.
  const bool webdings = FontInstalled(get_pango_context(), "Webdings");
  Help.set_label(webdings ? "s" : "?");
  if (webdings) Help.get_style_context()->add_class("webdings");
  auto css = Gtk::CssProvider::create();
  css->load_from_data(kStyle);
  Gtk::StyleContext::add_provider_for_screen(get_screen(), css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // A six-character code shows whole in the narrow field: the face steps down from its 14
  // pixels as far as 12 for it.
  ui::FitTextToField(kaptcha, 14, 12);
}

void TMainForm::ConnectHandlers() {
  const auto on = [this](void (TMainForm::*handler)()) {
    return [this, handler] { ui::Dispatch([this, handler] { (this->*handler)(); }); };
  };
  signal_show().connect(on(&TMainForm::FormShow));
  signal_key_press_event().connect([this](GdkEventKey* event) { return KeyPressed(event); }, false);
  kaptcha.signal_activate().connect([this] { FieldActivated(); });
  CIF.signal_activate().connect([this] { FieldActivated(); });
  CIF.signal_changed().connect(sigc::mem_fun(*this, &TMainForm::CIFChange));
  bCropKaptcha.signal_clicked().connect(on(&TMainForm::bCropKaptchaClick));
  Verifica.signal_clicked().connect(on(&TMainForm::VerificaClick));
  NewButton.signal_clicked().connect(on(&TMainForm::NewButtonClick));
  Button8.signal_clicked().connect(on(&TMainForm::Button8Click));
  Help.signal_clicked().connect(on(&TMainForm::HelpClick));
  Button1.signal_clicked().connect(on(&TMainForm::Button1Click));
  Button2.signal_clicked().connect(on(&TMainForm::Button2Click));
  Button3.signal_clicked().connect(on(&TMainForm::Button3Click));
  Button4.signal_clicked().connect(on(&TMainForm::Button4Click));
  Button6.signal_clicked().connect(on(&TMainForm::Button6Click));
  BitBtn1.signal_clicked().connect(on(&TMainForm::BitBtn1Click));
  CopyItem.signal_activate().connect(on(&TMainForm::CopyAnswer));
  SaveItem.signal_activate().connect(on(&TMainForm::SaveRecordAs));
  PrintItem.signal_activate().connect(on(&TMainForm::PrintRecord));
  // Before the focused field's own keys, which would take Ctrl+C for themselves.
  signal_key_press_event().connect(sigc::mem_fun(*this, &TMainForm::CopyKeyPressed), false);
  signal_key_press_event().connect(sigc::mem_fun(*this, &TMainForm::RecordKeyPressed), false);
  Image2.signal_button_press_event().connect(sigc::mem_fun(*this, &TMainForm::Image2Pressed));
  // Shift+F10 and the Menu key, with the focus on the result.
  Image2.signal_popup_menu().connect(sigc::mem_fun(*this, &TMainForm::Image2MenuKey));
  ui::SignalErrorShown().connect(sigc::mem_fun(*this, &TMainForm::ErrorShown));
  // Timers dispatch through the guard themselves.
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  Timer3.OnTimer = [this] { Timer3Timer(); };
  // What a settle time of 0 waits for.
  Timer1.Ready = [this] { return dom::IsComplete(WebBrowser1.ReadyState()); };
  Timer2.Ready = [this] { return CaptchaPageReady(); };
  WebBrowser1.OnProcessTerminated = [this](const webkit::Failure& failure) {
    ui::Dispatch([this, failure] { WebBrowser1ProcessTerminated(failure); });
  };
  WebBrowser1.OnNavigationRefused = [this](const webkit::Failure& failure) {
    ui::Dispatch([this, failure] { WebBrowser1NavigationRefused(failure); });
  };
}

bool TMainForm::KeyPressed(GdkEventKey* event) {
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval != GDK_KEY_F1 || modifiers) return false;
  ui::Dispatch([this] { HelpClick(); });
  return true;
}

void TMainForm::FieldActivated() {
  if (Verifica.get_sensitive() && Verifica.get_visible()) Verifica.clicked();
}

Gtk::Widget& TMainForm::FieldToType() {
  const bool codeToType = CIF.get_text().empty() || (FInitialCIF.empty() && CIF.has_focus());
  if (CIF.get_sensitive() && codeToType) return CIF;
  return kaptcha;
}

void TMainForm::SetClientHeight(int height) {
  client_.SetSize(kClientWidth, height);
  ui::ResizeAndPaintSoon(*this, kClientWidth, height);
}

void TMainForm::ShowResultBox() {
  const int top = kLaidOutClientHeight - kImage2Height;
  // The top panel stays whole even on a screen too short for it.
  std::optional<ui::Position> before;
  const int fitted = ui::FitClientHeight(*this, kLaidOutClientHeight, &before);
  // A result shown again before the retry keeps the place of the first.
  if (before && !placeBeforeResult_) placeBeforeResult_ = before;
  const int height = std::max(top, fitted);
  client_.Replace(Image2, {0, top, kClientWidth, std::max(0, height - top)});
  Image2.show();
  SetClientHeight(height);
}

void TMainForm::WaitForBrowser(bool (*reached)(int), std::chrono::milliseconds limit,
                               Awaited awaited, std::uint64_t since) {
  const auto failure = [&] { return WebBrowser1.FailureSince(since); };
  const bool done =
      ui::PumpUntil([&] { return failure() || reached(WebBrowser1.ReadyState()); }, limit);
  // Nobody is left to tell; the error only unwinds the handler.
  if (ui::Closing()) throw std::runtime_error(_("The program is closing."));
  // A certificate refused, a failed load, an answer the view does not show, the renderer's end.
  if (const webkit::Failure* failed = failure())
    throw ui::FaultError(failed->fault, failed->message, failed->status);
  if (!done) {
    // Given up: a page arriving later must not pass for the step's answer.
    WebBrowser1.Stop();
    const std::string seconds = l10n::Seconds(limit);
    // TRANSLATORS: %s is a time limit, as "30 seconds".
    throw std::runtime_error(l10n::Format(awaited == Awaited::kLookupPage
                                              ? _("The lookup page did not load within %s.")
                                              : _("The answer page did not load within %s."),
                                          {seconds}));
  }
}

void TMainForm::StartLookupPage() {
  try {
    // Every setting is checked here, where the first of them is needed; what fails is told
    // once the window is up.
    settings_.Check();
    startupSince_ = WebBrowser1.Serial();
    WebBrowser1.Navigate(settings_.LookupPageUrl());
  } catch (...) {
    startupError_ = std::current_exception();
  }
}

void TMainForm::FormCreate() {
  DetectPlatform(settings_.lookupPage);
  FInitialCIF.clear();
  // The window comes up while the page loads: the laid-out code is never seen, nothing typed
  // before the page is there can be overwritten, and the lamp says that it is loading.
  CIF.set_text("");
  CIF.set_sensitive(false);
  loading_ = true;
  Shape1.show();
  Image2.hide();
  SetClientHeight(ClientHeight() - kImage2Height);
}

void TMainForm::FormShow() {
  const InStep named(*this, Step::StartUp);
  // On a screen narrower than the laid-out position allows, the window moves in.
  ui::FitClientHeight(*this, ClientHeight());
  // What the show arms starts once the page is interactive, so that every settle time runs
  // from there; a failure is told over the window, and the retry is the way back.
  std::exception_ptr failed = std::exchange(startupError_, nullptr);
  if (!failed) {
    try {
      WaitForBrowser(dom::IsInteractive, settings_.loadTimeout, Awaited::kLookupPage,
                     startupSince_);
      // The site's error page in the lookup page's place is what the site said, and a failure.
      ThrowIfErrorAnswer();
    } catch (...) {
      failed = std::current_exception();
    }
  }
  if (ui::Closing()) return;
  loading_ = false;
  CIF.set_sensitive(true);
  if (failed) {
    NewButton.set_sensitive(true);
    ui::ShowException(failed);
    if (ui::Closing()) return;
  }
  CIF.set_text(FInitialCIF);
  // Launched without a code (from the menu, say), the user types it first.
  if (FInitialCIF.empty()) CIF.grab_focus();
  Timer2.SetInterval(static_cast<int>(settings_.captchaSettle.count()));
  Timer2.SetEnabled(true);
  started_ = true;
}
