#include "ShownWindow.h"

#include <glibmm/main.h>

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
  std::vector<char*> argv{const_cast<char*>("pelvorik")};
  RunPelvorik(1, argv.data(), settings, [&](TMainForm& form) {
    // Nothing tells when the toolkit has drawn the shown window: this pause stands for it.
    Glib::signal_timeout().connect_once(
        [&] {
          look(form);
          form.hide();
        },
        500);
  });
}

}  // namespace testing_support
