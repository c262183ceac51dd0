// The window from the keyboard alone, against the stand-in: Enter presses "Verifica", F1 opens
// the help, Tab and Shift+Tab go round the controls the user can see and use, in the laid-out
// order, and a launch without a code starts in the code's field. Keys go through the toolkit
// as the keyboard's own; where the focus is comes from the toolkit.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "LookupScenario.h"

using namespace lookup_testing;

namespace {

const std::string kCode = "AB12C";
const std::string kCif = "12345674";

// The stand-in tells each submission it receives.
struct Site : StandinSite {
  explicit Site(std::vector<std::string> options)
      : StandinSite(STANDIN_PATH, [&] {
          options.insert(options.begin(), "--print-posts");
          return options;
        }()) {}
};

// A press and release of `keyval` on the window, as the keyboard sends them.
void Press(TMainForm& form, guint keyval, GdkModifierType state = GdkModifierType(0)) {
  GdkDisplay* display = gdk_display_get_default();
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(form.get_window()->gobj()));
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    if (count > 0) {
      event->key.hardware_keycode = keys[0].keycode;
      event->key.group = keys[0].group;
    }
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
  // Lets what the key sets off in later turns of the loop arrive; no one state marks it done.
  testing_support::PumpFor(20);
}

std::string FocusName(TMainForm& form) {
  const std::map<const Gtk::Widget*, std::string> names{{&form.kaptcha, "kaptcha"},
                                                        {&form.CIF, "CIF"},
                                                        {&form.bCropKaptcha, "bCropKaptcha"},
                                                        {&form.Verifica, "Verifica"},
                                                        {&form.NewButton, "NewButton"},
                                                        {&form.Help, "Help"},
                                                        {&form.Image2, "Image2"}};
  const Gtk::Widget* focus = form.get_focus();
  if (!focus) return "none";
  const auto known = names.find(focus);
  return known != names.end() ? known->second
                              : "other " + std::string(G_OBJECT_TYPE_NAME(focus->gobj()));
}

// The window takes the keyboard, as when the user clicks on it: a button regrabs the focus
// instead of passing it on while its window has none.
void Activate(TMainForm& form) {
  if (!form.has_toplevel_focus()) form.get_window()->focus(GDK_CURRENT_TIME);
  ASSERT_TRUE(WaitFor([&] { return form.has_toplevel_focus(); }, 3000));
}

// The focus after each Tab (or Shift+Tab) until it is back where it started.
std::vector<std::string> TabRound(TMainForm& form, bool backwards) {
  Activate(form);
  const std::string start = FocusName(form);
  std::vector<std::string> round;
  for (int presses = 0; presses < 16; ++presses) {
    if (backwards)
      Press(form, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    else
      Press(form, GDK_KEY_Tab);
    round.push_back(FocusName(form));
    if (round.back() == start) break;
  }
  return round;
}

using Round = std::vector<std::string>;

bool CaptchaShown(TMainForm& form) {
  return form.Verifica.get_sensitive() && form.kaptcha.get_visible() &&
         form.get_focus() == &form.kaptcha;
}

bool ResultShown(TMainForm& form) {
  return form.NewButton.get_sensitive() && form.Image2.get_visible();
}

TEST(Keyboard, EnterSubmitsTabGoesRoundTheShownControlsInEachState) {
  Site site({"--captcha-code", kCode});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    // Before the captcha step "Verifica" cannot be pressed, and Enter presses nothing.
    form.CIF.grab_focus();
    Press(form, GDK_KEY_Return);
    EXPECT_FALSE(form.Timer1.Enabled());

    ASSERT_TRUE(WaitFor([&] { return CaptchaShown(form); }, 8000));
    EXPECT_EQ(TabRound(form, false), (Round{"CIF", "bCropKaptcha", "Verifica", "kaptcha"}));
    EXPECT_EQ(TabRound(form, true), (Round{"Verifica", "bCropKaptcha", "CIF", "kaptcha"}));

    form.kaptcha.set_text(kCode);
    Press(form, GDK_KEY_Return);
    EXPECT_EQ(site.process.ReadLine(5000),
              "POST /agenticod.html cod=" + kCif + "&captcha=" + kCode);
    ASSERT_TRUE(WaitFor([&] { return ResultShown(form) && form.ShownAnswer(); }, 8000));
    // The focus is on the result, whose menu the keyboard opens; the code and "Verifica" are
    // disabled now, and "Incearca cod fiscal" is the way on.
    EXPECT_EQ(FocusName(form), "Image2");
    form.kaptcha.grab_focus();
    EXPECT_EQ(TabRound(form, false), (Round{"bCropKaptcha", "NewButton", "Image2", "kaptcha"}));
    EXPECT_EQ(TabRound(form, true), (Round{"Image2", "NewButton", "bCropKaptcha", "kaptcha"}));

    form.NewButton.grab_focus();
    Press(form, GDK_KEY_space);
    ASSERT_TRUE(WaitFor([&] { return CaptchaShown(form) && form.CIF.get_sensitive(); }, 8000));
    EXPECT_EQ(TabRound(form, false), (Round{"CIF", "bCropKaptcha", "Verifica", "kaptcha"}));
    EXPECT_EQ(TabRound(form, true), (Round{"Verifica", "bCropKaptcha", "CIF", "kaptcha"}));

    // Enter in the code's field submits too.
    form.CIF.grab_focus();
    Press(form, GDK_KEY_KP_Enter);
    EXPECT_EQ(site.process.ReadLine(5000),
              "POST /agenticod.html cod=" + kCif + "&captcha=" + kCode);
    EXPECT_TRUE(WaitFor([&] { return ResultShown(form); }, 8000));
  });
  EXPECT_TRUE(messages.shown.empty());
}

TEST(Keyboard, F1OpensTheHelpWhereverTheFocusIs) {
  Site site({"--captcha-code", kCode});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return CaptchaShown(form); }, 8000));
    for (Gtk::Widget* focus : std::vector<Gtk::Widget*>{&form.kaptcha, &form.Verifica}) {
      focus->grab_focus();
      const std::size_t before = messages.shown.size();
      Press(form, GDK_KEY_F1);
      ASSERT_EQ(messages.shown.size(), before + 1);
      EXPECT_EQ(messages.shown.back().text.substr(0, 10), "1. Daca nu");
      EXPECT_EQ(messages.shown.back().icon, ui::Icon::None);
      EXPECT_EQ(form.get_focus(), focus);
    }
    // A modified F1 is not the help key.
    Press(form, GDK_KEY_F1, GDK_CONTROL_MASK);
    EXPECT_EQ(messages.shown.size(), 2u);
  });
}

// With the focus on the result, Shift+F10 and the Menu key open its menu, as a right click does.
TEST(Keyboard, MenuKeysOpenTheResultsMenu) {
  Site site({"--no-captcha"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return ResultShown(form) && form.ShownAnswer(); }, 8000));
    EXPECT_EQ(FocusName(form), "Image2");
    Activate(form);
    const struct {
      guint keyval;
      GdkModifierType state;
    } keys[] = {{GDK_KEY_Menu, GdkModifierType(0)}, {GDK_KEY_F10, GDK_SHIFT_MASK}};
    for (const auto& key : keys) {
      SCOPED_TRACE(gdk_keyval_name(key.keyval));
      ASSERT_FALSE(form.Image2Menu.get_visible());
      // As the user comes back to the window once a menu has gone.
      Activate(form);
      ASSERT_EQ(FocusName(form), "Image2");
      Press(form, key.keyval, key.state);
      EXPECT_TRUE(WaitFor([&] { return form.Image2Menu.get_visible(); }, 3000));
      form.Image2Menu.popdown();
      EXPECT_TRUE(WaitFor([&] { return !form.Image2Menu.get_visible(); }, 3000));
    }
    // F10 alone is no menu key here.
    Press(form, GDK_KEY_F10);
    EXPECT_FALSE(form.Image2Menu.get_visible());
  });
  EXPECT_TRUE(messages.shown.empty());
}

// After a failure the focus is on "Incearca cod fiscal", so that Enter is the way back: at
// start-up, and after a submission.
TEST(Keyboard, AfterAFailureEnterIsTheWayBack) {
  const struct {
    const char* name;
    std::vector<std::string> standin;
  } cases[] = {{"the lookup page fails", {"--lookup-fault", "no-content", "--faults-once"}},
               {"the answer fails", {"--no-captcha", "--answer-fault", "no-content"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Site site(c.standin);
    Messages messages;
    RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
      ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); }, 10000));
      EXPECT_EQ(messages.shown.front().icon, ui::Icon::Error);
      EXPECT_TRUE(form.NewButton.get_sensitive());
      EXPECT_EQ(FocusName(form), "NewButton");
      Activate(form);
      Press(form, GDK_KEY_Return);
      EXPECT_FALSE(form.NewButton.get_sensitive()) << "the retry did not start";
      EXPECT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 10000));
    });
  }
}

// Launched from the menu there is no code: the focus starts in its field, which says what goes
// there, and stays there when the captcha comes, until the user has typed the code.
TEST(Keyboard, WithoutACodeTheFocusStartsAndStaysInTheCodesField) {
  Site site({"--captcha-code", kCode});
  Messages messages;
  RunScenario(site.settings, {}, [&](TMainForm& form) {
    EXPECT_EQ(FocusName(form), "CIF");
    EXPECT_EQ(form.CIF.get_text(), "");
    EXPECT_EQ(form.CIF.get_placeholder_text(), "Cod fiscal");
    ASSERT_TRUE(
        WaitFor([&] { return form.Verifica.get_sensitive() && form.Image1.get_visible(); }, 8000));
    // Time is what this checks: no late focus change moves it when the captcha comes.
    testing_support::PumpFor(200);
    EXPECT_EQ(FocusName(form), "CIF");
    EXPECT_EQ(TabRound(form, false), (Round{"bCropKaptcha", "Verifica", "kaptcha", "CIF"}));
  });
  EXPECT_TRUE(messages.shown.empty());
}

// Without a captcha on the page its field and button are hidden, and Tab passes them by.
TEST(Keyboard, HiddenControlsTakeNoFocus) {
  Site site({"--no-captcha"});
  Messages messages;
  RunScenario(site.settings, {}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 8000));
    EXPECT_FALSE(form.kaptcha.get_visible());
    EXPECT_FALSE(form.kaptcha.get_can_focus());
    EXPECT_EQ(FocusName(form), "CIF");
    EXPECT_EQ(TabRound(form, false), (Round{"Verifica", "CIF"}));
    EXPECT_EQ(TabRound(form, true), (Round{"Verifica", "CIF"}));
    for (Gtk::Widget* hidden : std::vector<Gtk::Widget*>{
             &form.Button1, &form.Button2, &form.Memo1, &form.Button3, &form.Button4, &form.Button6,
             &form.BitBtn1, &form.Button7, &form.Button8, &form.WebBrowser1.Widget()})
      EXPECT_FALSE(hidden->get_can_focus()) << G_OBJECT_TYPE_NAME(hidden->gobj());
  });
}

}  // namespace
