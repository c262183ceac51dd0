// The main window, TMainForm: every control, the lookup workflow's handlers, the forwarders to
// the form field operations, and the diagnostics.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Answer.h"
#include "CodeList.h"
#include "Crop.h"
#include "FormFields.h"
#include "Platform.h"
#include "Record.h"
#include "Settings.h"
#include "dom/Interfaces.h"
#include "gfx/Bitmap.h"
#include "net/HttpGet.h"
#include "ui/Covered.h"
#include "ui/Layout.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/PictureBox.h"
#include "ui/Shape.h"
#include "ui/Timer.h"
#include "ui/WorkArea.h"
#include "webkit/WebBrowser.h"

// Opens the browser's own find dialog; never reports an error.
void ShowFindDialog(dom::Browser& browser);

class TMainForm : public Gtk::Window {
 public:
  explicit TMainForm(const Settings& settings);
  ~TMainForm() override;

  // Creation and show handlers.
  // Puts the result box away and lights the lamp while the lookup page, asked for before the
  // widgets were built, loads.
  void FormCreate();
  // With the window up, waits until the lookup page is interactive (or tells why it is not),
  // then puts the command line's fiscal code in CIF and starts Timer2's first captcha step.
  void FormShow();
  // The show handler's work is done: the lookup page is interactive, or its failure was told.
  bool Started() const { return started_; }

  // The lookup workflow.
  // Cuts the lookup page's captcha into Image1 and shows the captcha field, or hides both when
  // the page asks for none; enables Verifica on the lookup page.
  void bCropKaptchaClick();
  // Writes the fiscal code and the captcha into the form, submits it and waits for the answer.
  void VerificaClick();
  // Cuts the result region of the answer page into Image2 and shows it.
  void Button8Click();
  // The retry: reloads the lookup page and runs the captcha step again.
  void NewButtonClick();
  // After a submission: shows the result (Button8Click), once it succeeds.
  void Timer1Timer();
  // After the window shows: the captcha step, then the submission when no captcha is asked.
  void Timer2Timer();
  // Lights Shape1 while Timer2 runs and Shape2 while Timer1 runs.
  void Timer3Timer();
  // Shows the help text.
  void HelpClick();
  // Puts the answer the result box shows on the clipboard (Ctrl+C, "Copiaza").
  void CopyAnswer();
  // The record of the check the result box shows, as a PDF file through the desktop's save
  // dialog (Ctrl+S, "Salvează ca PDF…"), or printed through its print dialog (Ctrl+P,
  // "Tipărește…").
  void SaveRecordAs();
  void PrintRecord();
  // The page's renderer stopped: the page is gone, the retry is the way back.
  void WebBrowser1ProcessTerminated(const webkit::Failure& failure);
  void WebBrowser1NavigationRefused(const webkit::Failure& failure);
  // The text of CIF changed: the field shows whether the code passes its check digit.
  void CIFChange();

  // A list of codes (--codes, ListMode.cpp). Before the window shows: walks `codes`, with
  // FInitialCIF the current code; the retry moves on once a code has its result.
  void WalkList(std::vector<ListedCode> codes);
  // The window closes: the codes not finished are told as cancelled.
  void CancelList();
  // Gives up the current code and goes on with the next (Ctrl+Page Down).
  void SkipCode();

  // Form field access on the browser's current document (FormFields.h).
  std::shared_ptr<dom::FormElement> GetFormByIndex(std::int32_t Index,
                                                   const std::shared_ptr<dom::Document>& Doc) {
    return ::GetFormByIndex(Index, Doc);
  }
  void WriteFieldValue(std::int32_t FormIndex, const std::string& FieldName,
                       const std::string& Value) {
    ::WriteFieldValue(WebBrowser1, FormIndex, FieldName, Value);
  }
  void ReadFieldValue(std::int32_t FormIndex, const std::string& FieldName, std::string& Value) {
    ::ReadFieldValue(WebBrowser1, FormIndex, FieldName, Value);
  }
  void SubmitForm(std::int32_t FormIndex) { ::SubmitForm(WebBrowser1, FormIndex); }
  NameList ListFormFieldNames(const std::string& FormName) {
    return ::ListFormFieldNames(WebBrowser1, FormName);
  }

  // Hidden diagnostics.
  // Opens the browser's find dialog.
  void Button1Click();
  // Lists the page's form names in Memo1.
  void Button2Click();
  // Appends the captcha field's value to Memo1.
  void Button3Click();
  // Writes CIF and kaptcha into the form without submitting it.
  void Button4Click();
  // Appends the field names of the diagnostic form (LookupPage) to Memo1.
  void Button6Click();
  // Downloads the captcha picture directly into Image1 (CaptchaDownload.cpp).
  void BitBtn1Click();

  // Client height as laid out (the result shown) and the result box's share of it.
  static constexpr int kLaidOutClientHeight = 766;
  static constexpr int kImage2Height = 700;

  int ClientWidth() const { return client_.Width(); }
  int ClientHeight() const { return client_.Height(); }
  void SetClientHeight(int height);
  // Grows the window to show the result box, as far as the monitor's work area lets it; the box
  // takes the height below the top panel.
  void ShowResultBox();

  // The controls, in creation order.
  ui::PictureBox Image2{ui::PictureMode::StretchProportional};  // the result region
  webkit::WebBrowser WebBrowser1;      // the lookup page, hidden under Panel1
  Gtk::Button Button1{"find dialog"};  // hidden: opens the find dialog
  Gtk::Button Button2{"show forms"};   // hidden: lists the forms
  ui::Memo Memo1{{"Memo1"}};           // hidden: the diagnostics' output
  Gtk::Button Button3{"read"};         // hidden: reads the captcha field
  Gtk::Button Button4{"write"};        // hidden: writes the fields
  Gtk::Button Button6{"Button6"};      // hidden: lists a form's fields
  Gtk::Button BitBtn1{"Get kaptcha"};  // hidden: downloads the captcha
  Gtk::Button Button7{"Button7"};      // hidden, and does nothing
  ui::Panel Panel1{551, 65};           // the top panel: everything the user sees but the result
  ui::PictureBox Image1{ui::PictureMode::Centre};  // the captcha picture
  ui::Shape Shape1{0, 128 / 255.0, 0};             // lamp: the captcha step is waiting
  ui::Shape Shape2{0, 128 / 255.0, 0};             // lamp: the result is waiting
  Gtk::Button Help;                                // shows the help
  Gtk::Entry kaptcha;                              // the captcha the user types
  Gtk::Entry CIF;                                  // the fiscal code to look up
  Gtk::Button bCropKaptcha{"Cod de validare"};     // cuts the captcha again
  Gtk::Button Verifica{"Verifica"};                // submits the lookup
  Gtk::Button NewButton{"Incearca cod fiscal"};    // the retry
  ui::Panel Panel2{33, 25, "CIF"};                 // CIF's label
  Gtk::Button Button8{"Afiseaza"};                 // hidden: shows the result
  // The result box's context menu.
  Gtk::Menu Image2Menu;
  Gtk::MenuItem CopyItem{"Copiaza"};
  Gtk::MenuItem SaveItem{"Salvează ca PDF…"};
  Gtk::MenuItem PrintItem{"Tipărește…"};

  ui::Timer Timer1{2000, false};  // after a submission: the result
  ui::Timer Timer2{2000, false};  // after the window shows: captcha, then submission
  ui::Timer Timer3{1000, true};   // the lamps

  // The direct download's client settings.
  net::RequestHeaders IdHTTP1{"text/html, */*", "Mozilla/3.0 (compatible; Indy Library)"};

  // The fiscal code from the command line; typing in CIF never changes it.
  std::string FInitialCIF;

  // Where each outcome of a submission, and each failure the user is told of, goes as a line of
  // JSON (--json); empty: nowhere.
  std::function<void(const std::string&)> OutcomeLines;
  // Sets OutcomeLines and writes the failures of the start told before, with FInitialCIF.
  void ConnectOutcomeLines(std::function<void(const std::string&)> lines);
  // The steps a failure's line names.
  enum class Step { StartUp, Captcha, Submission, Result, Retry };
  // The answer that the result box shows, read once it is shown; empty before and after.
  const std::optional<Answer>& ShownAnswer() const { return shownAnswer_; }
  // The record of the check the result box shows; empty when it shows none.
  std::optional<CheckRecord> ShownRecord() const;
  // Where each result is saved at once as a PDF record (--save-dir); empty: nowhere.
  std::string SaveDir;
  // The time a check is recorded at; a test may fix it.
  std::function<std::chrono::system_clock::time_point()> Now = [] {
    return std::chrono::system_clock::now();
  };

  // The settings handed to the window at its creation. Each step reads them anew, so a test
  // may change them between steps; the browser keeps the script limit it was made with.
  Settings& GetSettings() { return settings_; }

 private:
  // The captcha step's work; bCropKaptchaClick adds the way back when it fails.
  void CaptchaStep();
  // Runs a step's work; should it fail, the retry is enabled before the failure goes on, so
  // that every failed step leaves a way back.
  void OrWayBack(const std::function<void()>& step);
  // Checks the settings and navigates to the lookup page; a failure waits for the window.
  void StartLookupPage();
  void CreateControls();
  void ConnectHandlers();
  void ApplyStyle();
  void NameForScreenReaders();
  bool KeyPressed(GdkEventKey* event);
  // Enter in an edit field presses "Verifica" when it may be pressed.
  void FieldActivated();
  // The field the user types into next: the fiscal code while it is still to be typed (none
  // came from the command line), the captcha otherwise.
  Gtk::Widget& FieldToType();
  // The page a wait is for, which its message names.
  enum class Awaited { kLookupPage, kAnswerPage };
  // Pumps events until the browser's ready state satisfies `reached`. Throws when the
  // navigation started after `since` (a Serial() of the browser) fails or the renderer stops,
  // saying why, when the window is closed, and past `limit`, saying that the `awaited` page did
  // not load in time.
  void WaitForBrowser(bool (*reached)(int), std::chrono::milliseconds limit, Awaited awaited,
                      std::uint64_t since);

  // The lookup page has loaded and no captcha picture on it is still coming: with a settle
  // time of 0 the captcha step runs then.
  bool CaptchaPageReady();
  // The browser's document as an HTML document; throws when there is none.
  std::shared_ptr<dom::Document> CurrentHtmlDocument();
  bool SucceedsOrReportedOnce(bool& failing, const std::function<void()>& step);
  // Reads the answer the result box shows, for the copy and screen readers, and tells the
  // submission's outcome.
  void TellAnswer();
  void ForgetAnswer();
  // Every error box is a failed line, of the step that failed; while a submission's outcome is
  // owed, it is that outcome.
  void ErrorShown(const std::string& message, int status);
  // Marks the step a failure is told of as for the scope; a step that returns normally gives
  // the mark back to the step around it.
  class InStep {
   public:
    InStep(TMainForm& form, Step step);
    ~InStep();

   private:
    TMainForm& form_;
    Step outer_;
    int exceptions_;
  };
  // The browser's page as the lookup page: throws, naming why, when it is an error page of the
  // site's, at another address or without form 1, with `nothingSent` (when not null) after the
  // reason. The form otherwise.
  std::shared_ptr<dom::FormElement> LookupForm(const std::shared_ptr<dom::Document>& document,
                                               const char* nothingSent);
  // Throws when the page held came with an HTTP status of 400 or above, naming it.
  void ThrowIfErrorAnswer();
  // Throws unless the form posts to the site's own origin.
  void CheckAction(dom::FormElement& form);
  // Throws unless the form's data set carries `cif` in "cod" and, where the form asks for a
  // captcha, `code` in "captcha", and the form posts to the site's own origin.
  void CheckSends(dom::FormElement& form, const std::string& cif, const std::string& code);
  // Throws, naming where the browser went, unless it holds the submission's own answer.
  void ThrowUnlessOwnAnswer();
  // Throws when the answer came with an empty body.
  void ThrowIfEmptyAnswer(dom::Document& document);
  bool CopyKeyPressed(GdkEventKey* event);
  bool RecordKeyPressed(GdkEventKey* event);
  // Saves the shown record into SaveDir, for the outcome's line.
  SavedRecord SaveShownRecord();
  bool Image2Pressed(GdkEventButton* event);
  bool Image2MenuKey();

  Settings settings_;
  ui::Layout client_;
  // The browser lies wholly under Panel1: neither the focus nor a screen reader enters it.
  ui::Covered browserCover_{WebBrowser1.Widget()};
  // Where the window stood before the result moved it to fit the screen; the retry puts it back.
  std::optional<ui::Position> placeBeforeResult_;
  struct {
    bool captcha = false, submission = false, result = false, retry = false;
  } running_;
  struct {
    bool timer1 = false, timer2 = false;
  } failing_;
  // From a submission's start until its result is shown or an error box tells its failure.
  struct {
    bool owed = false;
    std::string cif;
  } outcome_;
  std::optional<Answer> shownAnswer_;
  // The start-up load: when it began, what stopped it from starting, whether it is still on.
  std::uint64_t startupSince_ = 0;
  std::exception_ptr startupError_;
  bool loading_ = false;
  bool started_ = false;
  // What the record of the shown answer adds to it.
  struct ShownCheck {
    std::string cif;
    std::chrono::system_clock::time_point at;
    std::optional<std::string> siteDate;
  };
  std::optional<ShownCheck> shownCheck_;

  // The list's side of the retry: false when the list is at its end, which the window then
  // says; otherwise FInitialCIF is the code to look up.
  bool ListNext();
  void ListOutcome(bool result);
  void ShowListPosition();
  void ListEnd();
  bool ListKeyPressed(GdkEventKey* event);
  std::unique_ptr<CodeWalk> list_;
  bool skipCode_ = false;
  // The step a failure is told of.
  Step lastStep_ = Step::StartUp;
  struct HeldFailure {
    Step step;
    int status;
    std::string message;
  };
  std::vector<HeldFailure> heldFailures_;
  // The next error box tells of a record that was not written, which is no failed lookup.
  bool recordFailure_ = false;
};
