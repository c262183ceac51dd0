// The main window, TMainForm: every control, the lookup workflow's handlers, the forwarders to
// the form field operations, and the diagnostics.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Answer.h"
#include "Crop.h"
#include "FormFields.h"
#include "Platform.h"
#include "Settings.h"
#include "dom/Interfaces.h"
#include "gfx/Bitmap.h"
#include "net/HttpGet.h"
#include "ui/Layout.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/PictureBox.h"
#include "ui/Shape.h"
#include "ui/Timer.h"
#include "webkit/WebBrowser.h"

// Opens the browser's own find dialog; never reports an error.
void ShowFindDialog(dom::Browser& browser);

class TMainForm : public Gtk::Window {
 public:
  explicit TMainForm(const Settings& settings);
  ~TMainForm() override;

  // Creation and show handlers.
  void FormCreate();
  void FormShow();

  // The lookup workflow.
  void bCropKaptchaClick();
  void VerificaClick();
  void Button8Click();
  void NewButtonClick();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void HelpClick();
  // Puts the answer the result box shows on the clipboard (Ctrl+C, "Copiaza").
  void CopyAnswer();
  // The page's renderer stopped: the page is gone, the retry is the way back.
  void WebBrowser1ProcessTerminated(const webkit::Failure& failure);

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
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button6Click();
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
  ui::PictureBox Image2{ui::PictureMode::StretchProportional};
  webkit::WebBrowser WebBrowser1;
  Gtk::Button Button1{"find dialog"};
  Gtk::Button Button2{"show forms"};
  ui::Memo Memo1{{"Memo1"}};
  Gtk::Button Button3{"read"};
  Gtk::Button Button4{"write"};
  Gtk::Button Button6{"Button6"};
  Gtk::Button BitBtn1{"Get kaptcha"};
  Gtk::Button Button7{"Button7"};
  ui::Panel Panel1{551, 65};
  ui::PictureBox Image1{ui::PictureMode::Centre};
  ui::Shape Shape1{0, 128 / 255.0, 0};
  ui::Shape Shape2{0, 128 / 255.0, 0};
  Gtk::Button Help;
  Gtk::Entry kaptcha;
  Gtk::Entry CIF;
  Gtk::Button bCropKaptcha{"Cod de validare"};
  Gtk::Button Verifica{"Verifica"};
  Gtk::Button NewButton{"Incearca cod fiscal"};
  ui::Panel Panel2{33, 25, "CIF"};
  Gtk::Button Button8{"Afiseaza"};
  // The result box's context menu.
  Gtk::Menu Image2Menu;
  Gtk::MenuItem CopyItem{"Copiaza"};

  ui::Timer Timer1{2000, false};
  ui::Timer Timer2{2000, false};
  ui::Timer Timer3{1000, true};

  // The direct download's client settings.
  net::RequestHeaders IdHTTP1{"text/html, */*", "Mozilla/3.0 (compatible; Indy Library)"};

  // The fiscal code from the command line; typing in CIF never changes it.
  std::string FInitialCIF;

  // Where each outcome of a submission goes as a line of JSON (--json); empty: nowhere.
  std::function<void(const std::string&)> OutcomeLines;
  // The answer that the result box shows, read once it is shown; empty before and after.
  const std::optional<Answer>& ShownAnswer() const { return shownAnswer_; }

  // The settings handed to the window at its creation. Each step reads them anew, so a test
  // may change them between steps; the browser keeps the script limit it was made with.
  Settings& GetSettings() { return settings_; }

 private:
  void CreateControls();
  void ConnectHandlers();
  void ApplyStyle();
  // Pumps events until the browser's ready state satisfies `reached`. Throws when the
  // navigation started after `since` (a Serial() of the browser) fails or the renderer stops,
  // saying why, when the window is closed, and past `limit`, saying `what` did not happen in
  // time.
  void WaitForBrowser(bool (*reached)(int), std::chrono::milliseconds limit,
                      const std::string& what, std::uint64_t since);

  // The browser's document as an HTML document; throws when there is none.
  std::shared_ptr<dom::Document> CurrentHtmlDocument();
  bool SucceedsOrReportedOnce(bool& failing, const std::function<void()>& step);
  // Reads the answer the result box shows, for the copy and screen readers, and tells the
  // submission's outcome.
  void TellAnswer();
  void ForgetAnswer();
  // An error box while a submission's outcome is owed is that outcome.
  void ErrorShown(const std::string& message);
  bool KeyPressed(GdkEventKey* event);
  bool Image2Pressed(GdkEventButton* event);

  Settings settings_;
  ui::Layout client_;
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
};
