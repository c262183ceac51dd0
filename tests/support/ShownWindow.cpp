#include "ShownWindow.h"

#include <gdkmm/display.h>
#include <glibmm/main.h>

#include <chrono>
#include <memory>
#include <vector>

#include "FixtureServer.h"
#include "Main.h"
#include "Program.h"

namespace testing_support {

void WithShownWindow(const std::function<void(TMainForm&)>& look) {
  FixtureServer server;
  server.Add("/agenticod.html", "<!DOCTYPE html><html><body></body></html>");
  Settings settings;
  settings.site = server.Url("");
  // The blank page holds no lookup form, which the captcha step would report in a box that
  // nobody answers: the look ends long before this.
  settings.captchaSettle = std::chrono::minutes(10);
  std::vector<char*> argv{const_cast<char*>("pelvorik")};
  RunPelvorik(1, argv.data(), settings, [&](TMainForm& form) {
    // Once the window has drawn its first frame and settled for half a second: on a loaded
    // machine the first frame can come later than any fixed pause.
    struct State {
      bool drawn = false, settled = false, looked = false;
      sigc::connection draw;
    };
    auto state = std::make_shared<State>();
    auto lookOnce = [&form, &look, state] {
      if (!state->drawn || !state->settled || state->looked) return;
      state->looked = true;
      Glib::signal_idle().connect_once(
          [&form, &look] {
            form.get_display()->sync();
            look(form);
            form.hide();
          },
          Glib::PRIORITY_LOW);
    };
    state->draw = form.signal_draw().connect(
        [state, lookOnce](const Cairo::RefPtr<Cairo::Context>&) {
          state->drawn = true;
          state->draw.disconnect();
          lookOnce();
          return false;
        },
        true);
    Glib::signal_timeout().connect_once(
        [state, lookOnce] {
          state->settled = true;
          lookOnce();
        },
        500);
  });
}

}  // namespace testing_support
