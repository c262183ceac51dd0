// A whole lookup as a user makes it: the built program against the stand-in, driven by
// pointer and keyboard on the test display, judged by what the screen shows.
#include <gtest/gtest.h>
#include <gtkmm/offscreenwindow.h>

#include <cstdlib>
#include <utility>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "Pictures.h"
#include "XDisplay.h"
#include "dom/Interfaces.h"
#include "ui/PictureBox.h"

using namespace testing_support;

namespace {

const std::string kCode = "AB12C";

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

void ClickAt(const WindowBox& window, int x, int y) {
  Xdotool("mousemove " + std::to_string(window.x + x) + " " + std::to_string(window.y + y) +
          " click 1");
}

// The answer page for `cif` as the same engine draws the whole document here, its region cut
// and shown in a result box of the window's size, read back as the screen would show it.
ScreenPixels ExpectedResult(const std::string& host, const std::string& cif) {
  BrowserHarness harness;
  EXPECT_TRUE(harness.Load("http://" + host + "/agenticod.html?pagina=domenii"));
  auto doc = dom::As<dom::Document>(harness.browser.Document());
  auto form = dom::As<dom::FormElement>(dom::As<dom::ElementCollection>(doc->forms())->item(1));
  dom::As<dom::InputElement>(form->item(u"cod"))->setValue(std::u16string(cif.begin(), cif.end()));
  dom::As<dom::InputElement>(form->item(u"captcha"))->setValue(u"AB12C");
  form->submit();
  EXPECT_TRUE(harness.WaitComplete());
  ui::PictureBox box(ui::PictureMode::StretchProportional);
  box.Picture() = RegionOf(harness.browser.SnapshotDocument(), 220, 200, 555, 700);
  Gtk::OffscreenWindow offscreen;
  box.set_size_request(552, 700);
  offscreen.add(box);
  offscreen.show_all();
  // Lets the box settle and draw, perhaps over several frames; no one state marks it done.
  PumpFor(300);
  auto pixbuf = offscreen.get_pixbuf();
  ScreenPixels pixels{pixbuf->get_width(), pixbuf->get_height(), {}};
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const guint8* p =
          pixbuf->get_pixels() + y * pixbuf->get_rowstride() + x * pixbuf->get_n_channels();
      pixels.rgb.push_back(p[0] << 16 | p[1] << 8 | p[2]);
    }
  return pixels;
}

// Share of pixels whose channels differ by more than a few steps.
double Mismatch(const ScreenPixels& a, const ScreenPixels& b) {
  if (a.width != b.width || a.height != b.height) return 1;
  std::size_t off = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int(a.rgb[i] >> shift & 0xFF) - int(b.rgb[i] >> shift & 0xFF)) > 8) {
        ++off;
        break;
      }
  return double(off) / a.rgb.size();
}

TEST(LookupAsUser, TypesTheCaptchaSeesTheResultAndStartsAgain) {
  // The site under a path prefix, named as a whole address; it wins over the older host
  // setting, which here names a port where nothing listens.
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", kCode, "--prefix", "/apps"});
  const std::string host = StartStandin(standin);
  ChildProcess program(
      PELVORIK_PATH, {"12345674"},
      {{"PELVORIK_SITE", "http://" + host + "/apps/"}, {"PELVORIK_HOST", "127.0.0.1:1"}});
  XDisplay display;
  const WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(window);
  const auto grabCif = [&] { return display.Grab(window.x + 256, window.y + 36, 99, 24); };

  // The captcha appears in its box as the site drew it.
  const ScreenPixels captcha =
      AsScreenPixels(ServedCaptcha("http://" + host + "/apps/kaptcha.jpg"));
  ASSERT_TRUE(WaitFor(
      [&] { return display.Grab(window.x + 6, window.y + 6, 204, 54).rgb == captcha.rgb; }, 8000));
  // The field is read only now: a window just mapped may not have painted it yet. By now the
  // captcha step has moved the focus to the captcha field, as it does again after the retry,
  // so both readings show the field without its cursor. Two equal readings a quarter of a
  // second apart say the paint has settled.
  ScreenPixels initialCif = grabCif();
  ASSERT_TRUE(WaitFor(
      [&] {
        PumpFor(250);
        const ScreenPixels previous = std::exchange(initialCif, grabCif());
        return previous.rgb == initialCif.rgb;
      },
      5000));

  // Another code typed over the one from the command line, then the captcha.
  ClickAt(window, 256 + 50, 36 + 12);
  Xdotool("key ctrl+a");
  Xdotool("type 9876544");
  ClickAt(window, 312 + 21, 9 + 12);
  Xdotool("type " + kCode);
  ClickAt(window, 360 + 56, 5 + 13);

  ASSERT_TRUE(WaitFor([&] { return display.Geometry(window.id).height == 766; }, 10000));
  const ScreenPixels expected = ExpectedResult(host + "/apps", "9876544");
  EXPECT_TRUE(WaitFor(
      [&] { return Mismatch(display.Grab(window.x, window.y + 66, 552, 700), expected) < 0.002; },
      3000));

  ClickAt(window, 360 + 56, 33 + 13);
  ASSERT_TRUE(WaitFor([&] { return display.Geometry(window.id).height == 66; }, 10000));
  // The command-line code is back in its field. Drawn at once rather than at the end of a
  // transition, the field's rounded corners may blend a step apart.
  EXPECT_TRUE(WaitFor([&] { return Mismatch(grabCif(), initialCif) == 0; }, 3000));
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

}  // namespace
