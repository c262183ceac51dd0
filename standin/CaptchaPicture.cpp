/*
 * Turns a code into pixels and then into JPEG bytes. DrawCaptcha paints in layers, each over the
 * last: frame, background, speckles, wandering lines, glyphs. Positions and shades come from one
 * Noise seeded with the code, so adding or removing a draw changes what is drawn after it. Canvas
 * clips the pixels to the picture. DrawCaptcha checks no length itself; IsDrawableCode is the test
 * for that.
 */
#include "CaptchaPicture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "BitmapFont.h"

namespace standin {
namespace {

constexpr int kScale = 4;   // screen pixels per font pixel
constexpr int kGap = 6;     // between glyphs
constexpr int kBorder = 2;  // dark frame, so that edge rows and columns are clearly not white
constexpr int kQuality = 90;

struct Colour {
  std::uint8_t r, g, b;
};

// A small generator of our own, because std:: distributions differ between library versions
// and the picture must not.
class Noise {
 public:
  // The order of the characters counts, as each is mixed into the state left by the one before.
  // The cast keeps bytes above 0x7F from being sign-extended where char is signed.
  explicit Noise(std::string_view code) {
    for (char c : code) state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  }
  std::uint32_t Next() {
    // Unsigned arithmetic wraps, so the sequence is the same everywhere. The top 31 bits are kept
    // because the low bits of such a generator repeat after short periods.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // Gives 0 to n - 1; n must be positive, as 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint64_t state_ = 0xCBF29CE484222325ull;
};

class Canvas {
 public:
  explicit Canvas(jpeg::Picture& picture) : picture_(picture) {}
  void Set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    // Three bytes per pixel, row by row: in a picture 204 wide, (1, 2) starts at byte (2 * 204 +
    // 1) * 3 = 1227.
    std::uint8_t* p = &picture_.rgb[(static_cast<std::size_t>(y) * picture_.width + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  void Fill(int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }

 private:
  jpeg::Picture& picture_;
};

}  // namespace

bool IsDrawableCode(std::string_view code) {
  return !code.empty() && code.size() <= kMaxCaptchaLength &&
         std::all_of(code.begin(), code.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

jpeg::Picture DrawCaptcha(std::string_view code) {
  jpeg::Picture picture;
  picture.width = kCaptchaWidth;
  picture.height = kCaptchaHeight;
  picture.rgb.assign(static_cast<std::size_t>(kCaptchaWidth) * kCaptchaHeight * 3, 0);
  Canvas canvas(picture);
  Noise noise(code);

  canvas.Fill(0, 0, kCaptchaWidth, kCaptchaHeight, {48, 48, 48});
  canvas.Fill(kBorder, kBorder, kCaptchaWidth - 2 * kBorder, kCaptchaHeight - 2 * kBorder,
              {244, 242, 232});

  // Speckles and faint lines behind the text: enough to look like a captcha, too light to hide it.
  const int inner = kCaptchaWidth - 2 * kBorder;
  const int innerHeight = kCaptchaHeight - 2 * kBorder;
  for (int i = 0; i < 260; ++i) {
    const auto grey = static_cast<std::uint8_t>(150 + noise.Below(70));
    canvas.Set(kBorder + noise.Below(inner), kBorder + noise.Below(innerHeight),
               {grey, grey, static_cast<std::uint8_t>(grey - 20)});
  }
  for (int line = 0; line < 3; ++line) {
    int y = kBorder + noise.Below(innerHeight);
    for (int x = kBorder; x < kCaptchaWidth - kBorder; ++x) {
      if (noise.Below(6) == 0) y += noise.Below(3) - 1;
      // Held to rows 2 to 51, so that a drifting line does not overwrite the frame.
      y = std::clamp(y, kBorder, kCaptchaHeight - kBorder - 1);
      canvas.Set(x, y, {190, 195, 210});
    }
  }

  const int glyphW = kGlyphWidth * kScale;
  const int glyphH = kGlyphHeight * kScale;
  const int count = static_cast<int>(code.size());
  // Centres the row: seven glyphs take 7 * 20 + 6 * 6 = 176 pixels and start at x = 14. Eight
  // would take 202 and run into the frame.
  int x = (kCaptchaWidth - (count * glyphW + (count - 1) * kGap)) / 2;
  for (char c : code) {
    const auto* glyph = FindGlyph(c);
    // The glyph is 28 pixels high, so 13 centres it; the draw shifts that by -4 to 4, giving a top
    // of 9 to 17, clear of the frame.
    const int top = (kCaptchaHeight - glyphH) / 2 + noise.Below(9) - 4;
    const Colour ink{static_cast<std::uint8_t>(20 + noise.Below(50)),
                     static_cast<std::uint8_t>(20 + noise.Below(40)),
                     static_cast<std::uint8_t>(60 + noise.Below(60))};
    if (glyph != nullptr) {
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
          if ((*glyph)[row][col] == '#')
            canvas.Fill(x + col * kScale, top + row * kScale, kScale, kScale, ink);
    }
    // Advances for a character without a glyph too, which leaves a blank of the same width.
    x += glyphW + kGap;
  }
  return picture;
}

std::string CaptchaJpeg(std::string_view code) { return jpeg::Encode(DrawCaptcha(code), kQuality); }

}  // namespace standin
