// Run by the text-size tests in a display and with settings of their own: loads a fixture page
// and the stand-in lookup page in the program's 329 x 57 browser, writes the page snapshot to the
// file named by its argument and reports on stdout, one "name value" a line, what it measured.
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdio>
#include <string>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "Main.h"
#include "WebUtils.h"
#include "jpeg/Jpeg.h"
#include "net/HttpGet.h"
#include "ui/Application.h"

namespace {

// Text in several sizes, a field, a bordered table and flat blocks across the tile edges: what
// a zoom, a text-only zoom or a change of font size would each move.
std::string FixturePage() {
  std::string html =
      "<!DOCTYPE html><html><head><style>html,body{margin:0}"
      "body{width:700px;height:900px;font:13px 'DejaVu Sans',sans-serif;position:relative}"
      "p{margin:4px 8px}table{border-collapse:collapse;margin:8px}td{border:1px solid #444;"
      "padding:2px 6px}.b{position:absolute;width:35px;height:30px}</style></head><body>";
  for (int size = 10; size <= 24; size += 2)
    html += "<p style=\"font-size:" + std::to_string(size) +
            "px\">Cod de identificare fiscala 14399840, Bucuresti</p>";
  html += "<input value=\"AB12C\" style=\"font-size:16px\"><table>";
  for (int row = 0; row < 6; ++row)
    html += "<tr><td>" + std::to_string(1000000 + row * 7919) + "</td><td>Societatea " +
            std::to_string(row) + " SRL</td><td>activa</td></tr>";
  html += "</table>";
  char block[160];
  for (int row = 0; row < 12; ++row)
    for (int column = 0; column < 8; ++column) {
      std::snprintf(block, sizeof block,
                    "<div class=\"b\" style=\"left:%dpx;top:%dpx;background:rgb(%d,%d,%d)\"></div>",
                    420 + column * 35, 520 + row * 30, column * 30, row * 20, (row + column) * 9);
      html += block;
    }
  return html + "</body></html>";
}

// The tiler's passes over one direction: from the far end back to 0, moving by the viewport
// less 4 pixels.
int Passes(int scroll, int client) {
  if (scroll <= client || client <= 4) return 1;
  return (scroll - client + client - 5) / (client - 4) + 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  std::printf("resolution %.2f\n", gdk_screen_get_resolution(gdk_screen_get_default()));

  testing_support::FixtureServer server;
  server.Add("/fixture.html", FixturePage());
  testing_support::BrowserHarness harness;
  if (!harness.Load(server.Url("/fixture.html"))) return 3;
  std::shared_ptr<dom::Element2> element;
  if (GetScrollElement(harness.browser, element) != dom::S_OK) return 4;
  const int cw = element->clientWidth(), ch = element->clientHeight();
  const int sw = element->scrollWidth(), sh = element->scrollHeight();
  std::printf("viewport %d %d\npage %d %d\n", cw, ch, sw, sh);
  std::printf("renders %d\n", Passes(sw, cw) * Passes(sh, ch));
  const gfx::Bitmap shot = CapturePageScaled(harness.browser, 1.0);
  cairo_surface_write_to_png(shot.Surface(), argv[1]);

  testing_support::ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "K7P4Q2"});
  const std::string host = testing_support::StartStandin(standin);
  if (!harness.Load("http://" + host + "/agenticod.html?pagina=domenii")) return 5;
  DetectPlatform(LookupPage{});
  const gfx::Bitmap lookup = CapturePageScaled(harness.browser, 1.0);
  gfx::Bitmap cut(204, 54);
  cut.Fill(0x123456);
  ExtractCaptcha(LookupPage{}, lookup, cut);
  const jpeg::Picture served =
      jpeg::Decode(net::HttpGet("http://" + host + "/kaptcha.jpg", {"image/jpeg", "test"}, 5000));
  long mismatch = 0;
  for (int y = 0; y < served.height; ++y)
    for (int x = 0; x < served.width; ++x) {
      const unsigned char* rgb = &served.rgb[(y * served.width + x) * 3];
      mismatch += cut.Pixel(x, y) != gfx::Color(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
    }
  std::printf("captcha_mismatch %ld\ndone\n", mismatch);
  std::fflush(stdout);
  return 0;
}
