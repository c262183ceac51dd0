// A list of codes in one sitting (--codes), and the CIF field's check of the code it holds.
#include <glibmm/main.h>

#include <utility>

#include "FiscalCode.h"
#include "Main.h"
#include "l10n/Translate.h"
#include "ui/Accessible.h"
#include "ui/Application.h"
#include "ui/Dispatch.h"
#include "ui/MessageBox.h"

void TMainForm::CIFChange() {
  // The text as it stands is what a submission sends; nothing typed yet is no fault.
  const std::string text = CIF.get_text();
  const std::string problem = text.empty() ? std::string() : FiscalCodeProblem(text);
  const auto style = CIF.get_style_context();
  if (problem.empty()) {
    style->remove_class("error");
    CIF.set_has_tooltip(false);
  } else {
    style->add_class("error");
    CIF.set_tooltip_text(problem);
  }
  ui::SetAccessibleDescription(CIF, problem);
}

void TMainForm::WalkList(std::vector<ListedCode> codes) {
  list_ = std::make_unique<CodeWalk>(std::move(codes), [this](const std::string& line) {
    if (OutcomeLines) OutcomeLines(line);
  });
  list_->Start();
  FInitialCIF = list_->Current();
  ShowListPosition();
  signal_key_press_event().connect(sigc::mem_fun(*this, &TMainForm::ListKeyPressed), false);
  // A list of invalid codes alone is done before anything is looked up.
  if (list_->AtEnd()) signal_show().connect([this] { ui::Dispatch([this] { ListEnd(); }); });
}

void TMainForm::CancelList() {
  if (list_) list_->Cancel();
}

void TMainForm::ShowListPosition() {
  set_title(ui::Title() + " — " + std::to_string(list_->Position()) + " / " +
            std::to_string(list_->Size()));
}

bool TMainForm::ListNext() {
  if (!list_) return true;
  const bool more = list_->Next(std::exchange(skipCode_, false));
  FInitialCIF = list_->Current();
  ShowListPosition();
  if (!more) ListEnd();
  return more;
}

void TMainForm::ListOutcome(bool result) {
  if (!list_) return;
  if (!result) {
    list_->Failed();
    return;
  }
  list_->Result();
  if (list_->AtEnd()) ListEnd();
}

void TMainForm::SkipCode() {
  if (!list_ || list_->AtEnd()) return;
  // Not while a step is under way or its result is still to come: that answer belongs to the
  // code it was asked for.
  if (running_.captcha || running_.submission || running_.result || running_.retry ||
      Timer1.Enabled()) {
    error_bell();
    return;
  }
  skipCode_ = true;
  NewButtonClick();
  skipCode_ = false;
}

void TMainForm::ListEnd() {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  NewButton.set_sensitive(false);
  Verifica.set_sensitive(false);
  CIF.set_sensitive(false);
  Image1.hide();
  kaptcha.hide();
  bCropKaptcha.hide();
  ShowListPosition();
  const std::string summary =
      l10n::Format(_("The list is done.\n"
                     "\n"
                     "Results: %s\n"
                     "Invalid codes: %s\n"
                     "Failures: %s\n"
                     "Codes skipped: %s"),
                   {std::to_string(list_->Results()), std::to_string(list_->Invalid()),
                    std::to_string(list_->Failures()), std::to_string(list_->Skipped())});
  // Once the step that ended the list has returned; a window already gone shows nothing.
  Glib::signal_idle().connect_once(
      sigc::track_obj([summary] { ui::Dispatch([summary] { ui::ShowMessage(summary); }); }, *this));
}

bool TMainForm::ListKeyPressed(GdkEventKey* event) {
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_Page_Down && modifiers == GDK_CONTROL_MASK) {
    ui::Dispatch([this] { SkipCode(); });
    return true;
  }
  const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                     event->keyval == GDK_KEY_ISO_Enter;
  // After an outcome Enter goes on, as a click on "Incearca cod fiscal" does; while the captcha
  // waits it stays the fields' own (Verifica).
  if (!enter || modifiers || !NewButton.get_sensitive() || Verifica.get_sensitive()) return false;
  NewButton.clicked();
  return true;
}
