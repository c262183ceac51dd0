// Details of the window's look, measured on the shown window: the help message's lines and
// the top panel's bevel, and how a button's change of state is drawn.
#include <gdkmm/window.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <pango/pango.h>

#include <functional>
#include <string>
#include <vector>

#include "FixtureServer.h"
#include "Main.h"
#include "ShownWindow.h"
#include "Wait.h"
#include "XDisplay.h"

using testing_support::WithShownWindow;

namespace {

// Runs the whole program in-process on a blank local page and measures its window from inside the
// running main loop. WithShownWindow starts the program, lets half a second pass, hands the form
// to a test's callback and then hides it. The callbacks copy what they see into the test's locals,
// and the assertions run after the program has ended. One test reads the help label's Pango layout
// line by line; the other grabs screen pixels and compares the borders of two rectangles.
const std::vector<std::string> kHelpLines = {
    "1. Daca nu se executa automat inseamna ca trebuie introdusa captcha.",
    "",
    "2. Daca dupa \"incearca cod fiscal\" butonul verifica nu e activ,",
    "inseamna ca nu s-a putut incarca prima pagina web",
    "",
    "3. Patratele verzi stau aprinse cat timp pagina se incarca, dupa",
    "care se sting.",
    "",
    "4. Daca captcha e invizibila, inseamna ca nu mai e nevoie de reintrodus",
    "sau nu mai sunteti pe prima pagina."};

Gtk::MessageDialog* OpenMessageDialog() {
  // The toplevel list also holds windows that are not on screen, hence the mapped check. The first
  // match wins.
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window); dialog && dialog->get_mapped())
      return dialog;
  return nullptr;
}

struct LaidOutLine {
  std::string text;
  int heaviestWeight = 0;
};

// The lines as the label's layout breaks them, with the heaviest font weight used in each.
std::vector<LaidOutLine> LinesOf(Gtk::Label& label) {
  // Borrowed pointer: the label keeps the layout alive, so neither it nor its text and lines are
  // freed here.
  PangoLayout* layout = label.get_layout()->gobj();
  const char* text = pango_layout_get_text(layout);
  std::vector<LaidOutLine> lines;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    auto* line = static_cast<PangoLayoutLine*>(l->data);
    // Start and length count bytes, not characters, so plain pointer arithmetic cuts multi-byte
    // text correctly.
    LaidOutLine laid{std::string(text + line->start_index, line->length)};
    // An empty line has no runs and keeps weight 0, which passes the later weight check.
    for (GSList* r = line->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      // Each call allocates a new description, so it is freed in every round.
      PangoFontDescription* font = pango_font_describe(run->item->analysis.font);
      laid.heaviestWeight =
          std::max<int>(laid.heaviestWeight, pango_font_description_get_weight(font));
      pango_font_description_free(font);
    }
    lines.push_back(laid);
  }
  return lines;
}

TEST(Look, TheHelpMessageShowsItsTenLinesAsTenPlainLines) {
  std::vector<LaidOutLine> lines;
  bool found = false;
  WithShownWindow([&](TMainForm& form) {
    // Armed before HelpClick, which blocks until the dialog is answered: the timer fires inside
    // that wait and gives the answer itself.
    Glib::signal_timeout().connect_once(
        [&] {
          Gtk::MessageDialog* dialog = OpenMessageDialog();
          if (!dialog) return;
          for (Gtk::Widget* child : dialog->get_message_area()->get_children()) {
            auto* label = dynamic_cast<Gtk::Label*>(child);
            // Hidden or empty labels are skipped so that they cannot overwrite the lines of the
            // message.
            if (!label || !label->get_visible() || label->get_text().empty()) continue;
            found = true;
            lines = LinesOf(*label);
          }
          dialog->response(Gtk::RESPONSE_OK);
        },
        500);
    form.HelpClick();  // returns once the dialog is answered
  });
  ASSERT_TRUE(found) << "no help message was shown";
  for (const LaidOutLine& line : lines)
    EXPECT_LE(line.heaviestWeight, PANGO_WEIGHT_NORMAL)
        << "set heavier than regular: " << line.text;
  // Stops the test before the loop indexes past kHelpLines: an eleventh line, say from wrapping,
  // would read index 10 of ten entries.
  ASSERT_EQ(lines.size(), kHelpLines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    // A paragraph's line carries its break; the text is the line without it.
    std::string text = lines[i].text;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    EXPECT_EQ(text, kHelpLines[i]);
  }
}

// How often the window is drawn within `ms` after `change`, which is made once the window has
// stopped drawing after `before`.
int FramesAfter(Gtk::Window& window, const std::function<void()>& before,
                const std::function<void()>& change, int ms) {
  GdkFrameClock* clock = gdk_window_get_frame_clock(window.get_window()->gobj());
  int frames = 0;
  const gulong counting = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](int* count) { ++*count; }), &frames);
  before();
  testing_support::PumpFor(400);
  frames = 0;
  change();
  testing_support::PumpFor(ms);
  g_signal_handler_disconnect(clock, counting);
  return frames;
}

// The theme animates a button's change of state over a dozen frames; the window draws the new
// state once instead, as it looks at the end of the theme's transition.
TEST(Look, AButtonsChangeOfStateIsDrawnOnceNotAnimated) {
  using Change = std::function<void(TMainForm&)>;
  struct Case {
    const char* name;
    Change before, change;
  };
  const auto sensitive = [](bool on) {
    return [on](TMainForm& form) { form.NewButton.set_sensitive(on); };
  };
  const std::vector<Case> cases = {
      {"a button made sensitive", sensitive(false), sensitive(true)},
      {"a button made insensitive", sensitive(true), sensitive(false)},
  };
  WithShownWindow([&](TMainForm& form) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // One frame for the change, and at most one more for a blinking cursor.
      EXPECT_LE(FramesAfter(
                    form, [&] { c.before(form); }, [&] { c.change(form); }, 400),
                2);
    }
  });
}

struct Edges {
  std::vector<std::uint32_t> top, left, bottom, right;
};

// The outermost pixel rows and columns of a rectangle of the window, corners left out.
Edges EdgesOf(const testing_support::ScreenPixels& pixels) {
  Edges edges;
  // A corner belongs to a light and a dark edge at once, so it fits neither check. At 551 by 65
  // the top keeps x 1 to 549 and the left keeps y 1 to 63.
  for (int x = 1; x < pixels.width - 1; ++x) {
    edges.top.push_back(pixels.At(x, 0));
    edges.bottom.push_back(pixels.At(x, pixels.height - 1));
  }
  for (int y = 1; y < pixels.height - 1; ++y) {
    edges.left.push_back(pixels.At(0, y));
    edges.right.push_back(pixels.At(pixels.width - 1, y));
  }
  return edges;
}

void ExpectAll(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb, const char* edge) {
  int off = 0;
  // Each mismatch adds 1, so a wrong edge gives one failure with a count instead of one per pixel.
  for (auto p : pixels) off += p != rgb;
  EXPECT_EQ(off, 0) << edge << " edge: " << off << " of " << pixels.size() << " pixels are not #"
                    << std::hex << rgb;
}

TEST(Look, PanelsKeepTheRaisedBevelWhateverTheirColour) {
  constexpr std::uint32_t kHighlight = 0xFFFFFF, kShadow = 0xA0A0A0;
  struct Seen {
    testing_support::ScreenPixels panel1, panel2;
  } seen;
  WithShownWindow([&](TMainForm& form) {
    int x = 0, y = 0;
    // Grab takes screen coordinates, so the window's origin is added to each panel's offset.
    form.get_window()->get_origin(x, y);
    testing_support::XDisplay display;
    seen.panel1 = display.Grab(x, y, 551, 65);
    seen.panel2 = display.Grab(x + 216, y + 36, 33, 25);
  });
  // An empty edge would pass ExpectAll, so the grab's size is checked first.
  ASSERT_EQ(seen.panel1.width, 551);
  {
    SCOPED_TRACE("Panel1");
    const Edges edges = EdgesOf(seen.panel1);
    ExpectAll(edges.top, kHighlight, "top");
    ExpectAll(edges.left, kHighlight, "left");
    ExpectAll(edges.bottom, kShadow, "bottom");
    ExpectAll(edges.right, kShadow, "right");
    // Its face is white: a pixel that no control covers.
    EXPECT_EQ(seen.panel1.At(545, 62), 0xFFFFFFu);
  }
  {
    SCOPED_TRACE("Panel2");
    const Edges edges = EdgesOf(seen.panel2);
    ExpectAll(edges.top, kHighlight, "top");
    ExpectAll(edges.left, kHighlight, "left");
    ExpectAll(edges.bottom, kShadow, "bottom");
    ExpectAll(edges.right, kShadow, "right");
    // Just inside the bevel the face is not white, so the two panels do test the same bevel on
    // different colours.
    EXPECT_NE(seen.panel2.At(2, 2), 0xFFFFFFu);
  }
}

}  // namespace
