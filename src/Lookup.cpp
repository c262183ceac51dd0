// The lookup workflow: captcha, submission, result and retry steps, the lamps and the help.
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CaptchaCapture.h"
#include "Main.h"
#include "WebUtils.h"
#include "dom/Strings.h"
#include "l10n/Translate.h"
#include "ui/Accessible.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/Dispatch.h"
#include "ui/MessageBox.h"
#include "ui/Print.h"
#include "ui/SaveDialog.h"

namespace {

const char* const kHelpText =
    "1. Daca nu se executa automat inseamna ca trebuie introdusa captcha.\r"
    "\r"
    "2. Daca dupa \"incearca cod fiscal\" butonul verifica nu e activ,\r"
    "inseamna ca nu s-a putut incarca prima pagina web\r"
    "\r"
    "3. Patratele verzi stau aprinse cat timp pagina se incarca, dupa\r"
    "care se sting.\r"
    "\r"
    "4. Daca captcha e invizibila, inseamna ca nu mai e nevoie de reintrodus\r"
    "sau nu mai sunteti pe prima pagina.";

// Addresses come from pages and servers: a long one must not fill the message box.
std::string ShownAddress(const std::string& address) {
  constexpr std::size_t kLongest = 200;
  if (address.size() <= kLongest) return address;
  std::size_t end = kLongest;
  while (end > 0 && (static_cast<unsigned char>(address[end]) & 0xC0) == 0x80) --end;
  return address.substr(0, end) + "...";
}

// What an error page's Retry-After says, as a sentence; empty when the site sent none that
// reads as seconds or as a date.
std::string TryAgain(const std::string& retryAfter) {
  if (retryAfter.empty() || retryAfter.size() > 64) return {};
  if (retryAfter.find_first_not_of("0123456789") == std::string::npos) {
    if (retryAfter.size() > 9) return {};
    // TRANSLATORS: %s is a time, as "120 seconds".
    return l10n::Format(_("The site asks to try again in %s."),
                        {l10n::Seconds(std::chrono::seconds(std::stoi(retryAfter)))});
  }
  // A date, as the site wrote it; only printable text reaches the message.
  for (const char c : retryAfter)
    if (c < 0x20 || c > 0x7E) return {};
  // TRANSLATORS: %s is a date as the site wrote it, as "Sat, 02 Jan 2027 23:00:00 GMT".
  return l10n::Format(_("The site asks to try again after %s."), {retryAfter});
}

// Text as an HTML field keeps it: without line breaks, which an input drops and a text area
// rewrites.
std::u16string WithoutLineBreaks(std::u16string text) {
  std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  return text;
}

// The data set carries `value` under the name: at least once, and nothing else.
bool Carries(const std::vector<std::u16string>& values, const std::u16string& value) {
  if (values.empty()) return false;
  for (const std::u16string& sent : values)
    if (WithoutLineBreaks(sent) != WithoutLineBreaks(value)) return false;
  return true;
}

const char* StepName(TMainForm::Step step) {
  switch (step) {
    case TMainForm::Step::StartUp:
      return "start-up";
    case TMainForm::Step::Captcha:
      return "captcha-step";
    case TMainForm::Step::Submission:
      return "submission";
    case TMainForm::Step::Result:
      return "result";
    case TMainForm::Step::Retry:
      return "retry";
  }
  return "";
}

// What a screen reader is told as each step ends, in the language of the window's own texts.
const char* const kCaptchaShown = "Captcha afișată: tastați codul din imagine";
const char* const kCaptchaAgain =
    "Codul de validare nu a fost acceptat: pagina cere din nou captcha. "
    "Apăsați Incearca cod fiscal";
const char* const kAnswerShown = "Rezultatul este afișat";

// Marks a step as running for its lifetime; a second step of the same kind that arrives
// inside one of the step's waits finds it set and does not start.
class StepScope {
 public:
  explicit StepScope(bool& running) : running_(running), entered_(!running) { running_ = true; }
  ~StepScope() {
    if (entered_) running_ = false;
  }
  bool Entered() const { return entered_; }

 private:
  bool& running_;
  bool entered_;
};

}  // namespace

TMainForm::InStep::InStep(TMainForm& form, Step step)
    : form_(form), outer_(form.lastStep_), exceptions_(std::uncaught_exceptions()) {
  form.lastStep_ = step;
}

TMainForm::InStep::~InStep() {
  // A step that fails stays the one a report names; one that returns gives the name back.
  if (std::uncaught_exceptions() == exceptions_) form_.lastStep_ = outer_;
}

void TMainForm::ThrowIfErrorAnswer() {
  const webkit::PageAnswer& answer = WebBrowser1.Answer();
  if (answer.status < 400) return;
  // TRANSLATORS: the page's address, the HTTP status and its reason phrase, as "HTTP 503
  // Service Unavailable"; the phrase is HTTP's own and stays in English.
  const char* const format = _("The page %s answered HTTP %s %s.");
  std::string message = l10n::Format(
      format, {ShownAddress(WebBrowser1.Address()), std::to_string(answer.status), answer.reason});
  if (const std::string again = TryAgain(answer.retryAfter); !again.empty()) message += " " + again;
  throw ui::FaultError(answer.fault, message, answer.status);
}

std::shared_ptr<dom::FormElement> TMainForm::LookupForm(
    const std::shared_ptr<dom::Document>& document, const char* nothingSent) {
  const auto fail = [&](const std::string& message) {
    throw std::runtime_error(nothingSent ? message + " " + nothingSent : message);
  };
  if (!document) fail(_("The browser holds no page."));
  ThrowIfErrorAnswer();
  const std::u16string url = document->URL();
  const std::string shown = ShownAddress(dom::ToAnsi(url));
  if (url != settings_.LookupPageUrl()) {
    // TRANSLATORS: %s is the address of the page the browser holds instead.
    fail(l10n::Format(_("The browser is not on the lookup page but on %s."), {shown}));
  }
  auto form = GetFormByIndex(settings_.lookupPage.formIndex, document);
  if (!form) {
    // TRANSLATORS: %s is the page's address.
    fail(l10n::Format(_("The page %s holds no lookup form."), {shown}));
  }
  return form;
}

void TMainForm::CheckAction(dom::FormElement& form) {
  const auto action = form.action();
  if (dom::ToAnsi(action.origin) == settings_.SiteOrigin()) return;
  // TRANSLATORS: the address the form posts to, then the site's own origin.
  const char* const format = _("The lookup form would send to %s, which is not on the site %s.");
  throw std::runtime_error(
      l10n::Format(format, {ShownAddress(dom::ToAnsi(action.address)), settings_.SiteOrigin()}) +
      " " + _("Nothing was sent."));
}

void TMainForm::CheckSends(dom::FormElement& form, const std::string& cif,
                           const std::string& code) {
  const LookupPage& page = settings_.lookupPage;
  const auto fail = [](const char* format, const std::string& field) {
    throw std::runtime_error(l10n::Format(format, {field}) + " " + _("Nothing was sent."));
  };
  if (!Carries(form.DataSetValues(dom::ToWide(page.codeField)), dom::ToWide(cif))) {
    // TRANSLATORS: %s is the field's name in the page, which stays as it is.
    fail(_("The lookup form would not send the fiscal code in its field \"%s\"."), page.codeField);
  }
  // A form that asks for no captcha sends none.
  const std::u16string captcha = dom::ToWide(page.captchaField);
  if (dom::As<dom::Element>(form.item(captcha)) &&
      !Carries(form.DataSetValues(captcha), dom::ToWide(code))) {
    // TRANSLATORS: %s is the field's name in the page, which stays as it is.
    fail(_("The lookup form would not send the code typed in its field \"%s\"."),
         page.captchaField);
  }
  // Building the data set ran the page's formdata listeners, which may have moved the action.
  CheckAction(form);
}

void TMainForm::ThrowUnlessOwnAnswer() {
  if (WebBrowser1.HoldsOwnDocument()) return;
  // TRANSLATORS: %s is the address the browser went to.
  const char* const format = _("The answer page moved on to %s before its result was shown.");
  throw std::runtime_error(l10n::Format(format, {ShownAddress(WebBrowser1.Address())}));
}

void TMainForm::ThrowIfEmptyAnswer(dom::Document& document) {
  if (document.BodySize() != 0) return;
  // TRANSLATORS: %s is the answer's address.
  const char* const format = _("The answer %s is empty: the site sent no content.");
  throw std::runtime_error(l10n::Format(format, {ShownAddress(WebBrowser1.Address())}));
}

void TMainForm::ConnectOutcomeLines(std::function<void(const std::string&)> lines) {
  OutcomeLines = std::move(lines);
  if (!OutcomeLines) return;
  for (const HeldFailure& held : std::exchange(heldFailures_, {}))
    OutcomeLines(FailedLine(FInitialCIF, StepName(held.step), held.status, held.message));
}

std::shared_ptr<dom::Document> TMainForm::CurrentHtmlDocument() {
  auto document = dom::As<dom::Document>(WebBrowser1.Document());
  if (!document) throw std::runtime_error(_("The browser holds no page."));
  return document;
}

void TMainForm::OrWayBack(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    // Whatever failed, the retry loads the lookup page anew.
    NewButton.set_sensitive(true);
    throw;
  }
}

void TMainForm::bCropKaptchaClick() {
  StepScope step(running_.captcha);
  if (!step.Entered()) return;
  const InStep named(*this, Step::Captcha);
  OrWayBack([this] { CaptchaStep(); });
}

void TMainForm::CaptchaStep() {
  ui::HideMovingFocus(Image1);
  ui::HideMovingFocus(kaptcha);
  ui::HideMovingFocus(bCropKaptcha);
  // No page, or one that is not an HTML document, is no lookup page either.
  std::shared_ptr<dom::Document> document;
  if (dom::Failed(dom::QueryInterface(WebBrowser1.Document(), document))) return;
  // The site's error page is no lookup page, even at the lookup page's address.
  if (WebBrowser1.Answer().status >= 400) return;
  if (document->URL() != settings_.LookupPageUrl()) return;
  const LookupPage& page = settings_.lookupPage;
  auto form = GetFormByIndex(page.formIndex, document);
  if (!form) return;
  Verifica.set_sensitive(true);
  if (!dom::As<dom::Element>(form->item(dom::ToWide(page.captchaField)))) return;
  Image1.show();
  kaptcha.show();
  bCropKaptcha.show();
  CaptureCaptcha(page, WebBrowser1, *document, Image1.Picture());
  Image1.Repaint();
  Gtk::Widget& field = FieldToType();
  field.grab_focus();
  ui::Announce(field, kCaptchaShown);
}

void TMainForm::VerificaClick() {
  StepScope step(running_.submission);
  if (!step.Entered()) return;
  Verifica.set_sensitive(false);
  CIF.set_sensitive(false);
  const InStep named(*this, Step::Submission);
  OrWayBack([this] {
    const std::string cif = CIF.get_text();
    const std::string code = kaptcha.get_text();
    outcome_ = {true, cif};
    const std::uint64_t since = WebBrowser1.Serial();
    // Only from the lookup page, and only what its form really sends, to the site itself:
    // whatever the page has become since its captcha, nothing is sent elsewhere, and the code
    // is not written into a form that would post it elsewhere.
    const char* const nothingSent = _("Nothing was sent.");
    CheckAction(*LookupForm(CurrentHtmlDocument(), nothingSent));
    const LookupPage& page = settings_.lookupPage;
    WriteFieldValue(page.formIndex, page.codeField, cif);
    WriteFieldValue(page.formIndex, page.captchaField, code);
    // What the form sends now, after the writes, is what counts.
    CheckSends(*LookupForm(CurrentHtmlDocument(), nothingSent), cif, code);
    // And should the page change the form between the last look and the request, the browser
    // still refuses to send it elsewhere.
    WebBrowser1.SubmitOnlyTo(settings_.SiteOrigin());
    SubmitForm(page.formIndex);
    // A submission that brings no new document fails here, and no result follows.
    WaitForBrowser(dom::IsComplete, settings_.submitTimeout, Awaited::kAnswerPage, since);
    ThrowUnlessOwnAnswer();
  });
  Timer1.SetInterval(static_cast<int>(settings_.resultSettle.count()));
  Timer1.SetEnabled(true);
}

void TMainForm::Button8Click() {
  StepScope step(running_.result);
  if (!step.Entered()) return;
  const InStep named(*this, Step::Result);
  OrWayBack([this] {
    const CropRect& ResultRegion = settings_.lookupPage.ResultRegion;
    const gfx::Bitmap snapshot = CapturePageScaled(WebBrowser1, 1.0, ResultRegion);
    ShowResultBox();
    CropBitmap(snapshot, Image2.Picture(), ResultRegion.X, ResultRegion.Y, ResultRegion.W,
               ResultRegion.H);
    // What is shown is the answer: the page may not move on from it, nor ask the site again.
    WebBrowser1.HoldStill();
    Image2.Repaint();
  });
  NewButton.set_sensitive(true);
}

void TMainForm::NewButtonClick() {
  StepScope step(running_.retry);
  if (!step.Entered()) return;
  // In a list the retry takes the next code once this one has its result.
  if (!ListNext()) return;
  const InStep named(*this, Step::Retry);
  NewButton.set_sensitive(false);
  // The new page supersedes whatever step was still to come: no result of the old answer, and
  // no automatic submission after a retry.
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  ForgetAnswer();
  OrWayBack([this] {
    // After a failed submission the retry starts with no result shown: nothing to shrink.
    const bool resultShown = Image2.get_visible();
    ui::HideMovingFocus(Image2);
    if (resultShown) SetClientHeight(kLaidOutClientHeight - kImage2Height);
    // Back where the window stood before the result moved it up to fit the screen.
    if (const auto place = std::exchange(placeBeforeResult_, std::nullopt))
      move(place->x, place->y);
    const std::uint64_t since = WebBrowser1.Serial();
    WebBrowser1.Navigate(settings_.LookupPageUrl());
    CIF.set_text(FInitialCIF);
    WaitForBrowser(dom::IsInteractive, settings_.loadTimeout, Awaited::kLookupPage, since);
    ThrowIfErrorAnswer();
    bCropKaptchaClick();
    // A page on which the lookup cannot go on says why, and the retry is there again.
    if (!Verifica.get_sensitive()) {
      std::shared_ptr<dom::Document> document;
      (void)dom::QueryInterface(WebBrowser1.Document(), document);
      LookupForm(document, nullptr);
    }
  });
  CIF.set_sensitive(true);
  // The captcha step ran while the code could not be typed; without one it is typed first.
  if (CIF.get_text().empty()) CIF.grab_focus();
}

void TMainForm::Timer1Timer() {
  // An answer that moved on does not come back: no result, and no second try at the next tick.
  // (Without any document the renderer stopped, which is told as such.)
  if (WebBrowser1.Document() && !WebBrowser1.HoldsOwnDocument()) {
    Timer1.SetEnabled(false);
    NewButton.set_sensitive(true);
    const InStep named(*this, Step::Result);
    ThrowUnlessOwnAnswer();
  }
  if (!SucceedsOrReportedOnce(failing_.timer1, [this] { Button8Click(); })) return;
  Timer1.SetEnabled(false);
  TellAnswer();
}

// After the picture, so that reading the page never delays it. An answer that is no HTML
// document (an XML one, say) shows no text to read.
void TMainForm::TellAnswer() {
  const InStep named(*this, Step::Result);
  const dom::ObjectPtr page = WebBrowser1.Document();
  if (!page) throw std::runtime_error(_("The browser holds no page."));
  Answer answer;
  std::shared_ptr<dom::Document> document;
  if (!dom::Failed(dom::QueryInterface(page, document)))
    answer = ReadAnswer(*document, settings_.lookupPage);
  const std::string text = CopyText(answer);
  ui::SetAccessibleDescription(Image2, text);
  const bool captchaAgain = answer.captchaAgain;
  shownAnswer_ = std::move(answer);
  shownCheck_ = ShownCheck{outcome_.cif, Now(), WebBrowser1.ResponseHeader("Date")};
  // The site's error page, or nothing, is shown as what the site said, and is no result.
  ThrowIfErrorAnswer();
  if (document) ThrowIfEmptyAnswer(*document);
  // The keyboard's way on from here: the answer's menu, or a Tab to the retry.
  if (Image2.get_visible()) Image2.grab_focus();
  ui::Announce(Image2, captchaAgain ? kCaptchaAgain : text.empty() ? kAnswerShown : text);
  if (!std::exchange(outcome_.owed, false)) return;
  // Only a result is recorded: an answer that asks for the captcha again checked nothing.
  const SavedRecord saved =
      SaveDir.empty() || shownAnswer_->captchaAgain ? SavedRecord{} : SaveShownRecord();
  if (OutcomeLines) OutcomeLines(AnswerLine(outcome_.cif, *shownAnswer_, saved));
  // After the line, which tells the failure itself; the result stays on screen.
  if (!saved.error.empty()) {
    // The line told it already.
    recordFailure_ = true;
    ui::ShowMessage(saved.error, ui::Icon::Error);
    recordFailure_ = false;
  }
  ListOutcome(!shownAnswer_->captchaAgain);
}

std::optional<CheckRecord> TMainForm::ShownRecord() const {
  if (!shownAnswer_ || !shownCheck_ || !Image2.get_visible()) return std::nullopt;
  return CheckRecord{shownCheck_->cif, *shownAnswer_, shownCheck_->at, shownCheck_->siteDate};
}

SavedRecord TMainForm::SaveShownRecord() {
  const std::optional<CheckRecord> record = ShownRecord();
  if (!record) return {};
  return SaveRecordIn(SaveDir, *record, Image2.Picture());
}

void TMainForm::SaveRecordAs() {
  const std::optional<CheckRecord> record = ShownRecord();
  if (!record) return;
  // The file holds what the box shows now, whatever comes while the dialog is open.
  auto pdf = std::make_shared<std::string>(record::Pdf(RecordPage(*record, Image2.Picture())));
  const ui::SaveChoice choice{_("Save the record as PDF"),
                              RecordFileStem(*record) + kRecordExtension, _("PDF documents"),
                              "*.pdf"};
  ui::AskSavePath(*this, choice, [this, pdf](const std::string& path) {
    // A record the user asked for that cannot be written is no failed lookup: no line.
    try {
      WriteRecordAt(path, *pdf);
    } catch (...) {
      recordFailure_ = true;
      throw;
    }
  });
}

void TMainForm::PrintRecord() {
  const std::optional<CheckRecord> record = ShownRecord();
  if (!record) return;
  auto page = std::make_shared<record::Page>(RecordPage(*record, Image2.Picture()));
  ui::Print(
      *this,
      {RecordFileStem(*record), [page](cairo_t* cr, double width,
                                       double height) { record::Draw(cr, *page, width, height); }},
      [](const std::string& message) {
        throw std::runtime_error(
            l10n::Format(_("The record could not be printed: %s."), {message}));
      });
}

void TMainForm::ForgetAnswer() {
  shownAnswer_.reset();
  shownCheck_.reset();
  ui::SetAccessibleDescription(Image2, "");
}

// The failure's message is the box's own text, whatever step raised it.
void TMainForm::ErrorShown(const std::string& message, int status) {
  const bool recordFailed = std::exchange(recordFailure_, false);
  // After a failed step Enter is the way back, once the box is answered; a record that could
  // not be written leaves the result where it was.
  if (!recordFailed && NewButton.get_sensitive() && NewButton.get_visible()) NewButton.grab_focus();
  ui::Announce(NewButton, message);
  if (recordFailed) return;
  const bool owed = std::exchange(outcome_.owed, false);
  if (OutcomeLines) {
    const std::string cif = owed                         ? outcome_.cif
                            : lastStep_ == Step::StartUp ? FInitialCIF
                                                         : std::string(CIF.get_text());
    OutcomeLines(FailedLine(cif, StepName(lastStep_), status, message));
  } else if (constexpr std::size_t kHeldMost = 16;
             lastStep_ == Step::StartUp && heldFailures_.size() < kHeldMost) {
    // Told before anyone listens: the start's, kept until the lines are connected.
    heldFailures_.push_back({lastStep_, status, message});
  }
  if (owed) ListOutcome(false);
}

void TMainForm::CopyAnswer() {
  if (shownAnswer_ && Image2.get_visible()) ui::CopyToClipboard(CopyText(*shownAnswer_));
}

bool TMainForm::CopyKeyPressed(GdkEventKey* event) {
  const bool copy = (event->state & gtk_accelerator_get_default_mod_mask()) == GDK_CONTROL_MASK &&
                    (event->keyval == GDK_KEY_c || event->keyval == GDK_KEY_C);
  if (!copy || !shownAnswer_ || !Image2.get_visible()) return false;
  // A selection in a field is the field's to copy, as always.
  int start = 0, end = 0;
  if (auto* entry = dynamic_cast<Gtk::Entry*>(get_focus());
      entry && entry->get_selection_bounds(start, end))
    return false;
  ui::Dispatch([this] { CopyAnswer(); });
  return true;
}

bool TMainForm::RecordKeyPressed(GdkEventKey* event) {
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return false;
  const bool save = event->keyval == GDK_KEY_s || event->keyval == GDK_KEY_S;
  const bool print = event->keyval == GDK_KEY_p || event->keyval == GDK_KEY_P;
  if ((!save && !print) || !ShownRecord()) return false;
  ui::Dispatch([this, save] { save ? SaveRecordAs() : PrintRecord(); });
  return true;
}

bool TMainForm::Image2MenuKey() {
  if (!shownAnswer_ || !Image2.get_visible()) return false;
  Image2Menu.popup_at_widget(&Image2, Gdk::GRAVITY_NORTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
  Image2Menu.select_first(false);
  return true;
}

bool TMainForm::Image2Pressed(GdkEventButton* event) {
  if (!gdk_event_triggers_context_menu(reinterpret_cast<GdkEvent*>(event)) || !shownAnswer_)
    return false;
  Image2Menu.popup_at_pointer(reinterpret_cast<GdkEvent*>(event));
  return true;
}

void TMainForm::Timer2Timer() {
  if (!SucceedsOrReportedOnce(failing_.timer2, [this] { bCropKaptchaClick(); })) return;
  Timer2.SetEnabled(false);
  if (bCropKaptcha.get_visible()) return;
  // Without any page there is nothing to submit, with a code or without, and why there is none
  // was reported already (the start-up wait, the renderer's end); the retry is the way back.
  if (!WebBrowser1.Document()) {
    NewButton.set_sensitive(true);
    return;
  }
  if (CIF.get_text().empty()) {
    // Nothing to submit; a page on which the lookup cannot go on says why, and the retry is
    // the way back.
    if (!Verifica.get_sensitive()) {
      const InStep named(*this, Step::Captcha);
      NewButton.set_sensitive(true);
      std::shared_ptr<dom::Document> document;
      (void)dom::QueryInterface(WebBrowser1.Document(), document);
      LookupForm(document, nullptr);
    }
    return;
  }
  VerificaClick();
}

bool TMainForm::CaptchaPageReady() {
  if (!dom::IsComplete(WebBrowser1.ReadyState())) return false;
  try {
    const auto document = dom::As<dom::Document>(WebBrowser1.Document());
    return !document ||
           document->ImageStateByFileName(dom::ToWide(settings_.lookupPage.captchaFileName)) !=
               dom::ImageState::Loading;
  } catch (const std::exception&) {
    // A page that cannot be asked is no reason to wait; the step meets the fault and says so.
    return true;
  }
}

void TMainForm::Timer3Timer() {
  // Lit from the start while the lookup page loads, then while the first captcha step waits.
  Shape1.set_visible(loading_ || Timer2.Enabled());
  Shape2.set_visible(Timer1.Enabled());
}

void TMainForm::WebBrowser1ProcessTerminated(const webkit::Failure& failure) {
  // No result can follow from a page that is gone; the retry loads it in a new renderer. A
  // step that failed because of it may have told the user already. With an answer awaiting
  // its result, it is the result that failed.
  const InStep step(*this, Timer1.Enabled() ? Step::Result : lastStep_);
  Timer1.SetEnabled(false);
  NewButton.set_sensitive(true);
  ui::ReportFault(failure.fault, failure.message, failure.status);
}

void TMainForm::WebBrowser1NavigationRefused(const webkit::Failure& failure) {
  // A page that keeps loading itself gives no answer to show; the retry starts it afresh.
  const InStep step(*this, Timer1.Enabled() ? Step::Result : lastStep_);
  Timer1.SetEnabled(false);
  NewButton.set_sensitive(true);
  ui::ReportFault(failure.fault, failure.message);
}

void TMainForm::HelpClick() { ui::ShowMessage(kHelpText, ui::Icon::None); }

// A step that fails at every tick is reported at its first failure only; the later ones of
// the same run skip the rest of the handler quietly, so reports never pile up.
bool TMainForm::SucceedsOrReportedOnce(bool& failing, const std::function<void()>& step) {
  try {
    step();
    failing = false;
    return true;
  } catch (...) {
    if (failing) return false;
    failing = true;
    throw;
  }
}
