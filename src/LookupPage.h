// What the program knows of the ministry's lookup page: where it lies under the site, which form
// and fields it fills, which picture is the captcha, and where the captcha and the result are cut
// from its renderings. One value, made at start and handed down with the settings; its default
// is the page as the ministry lays it out today. A second layout is a second value, and nothing
// else spells these facts (a test holds the sources to that).
#pragma once

#include <cstdint>
#include <string>

// A rectangle of a page snapshot, in page pixels.
struct CropRect {
  std::int32_t X, Y, W, H;
  bool operator==(const CropRect&) const = default;
};

// The captcha band's left edge on the page, and the final cut's left edge inside the band.
struct CaptchaOffsets {
  std::int32_t cropLeft, trimLeft;
  bool operator==(const CaptchaOffsets&) const = default;
};

struct LookupPage {
  // The page's path and query under the site, and the captcha picture's file name: the last
  // path segment of its address on the page, and its address under the site.
  std::string path = "/agenticod.html?pagina=domenii";
  std::string captchaFileName = "kaptcha.jpg";

  // The form that is filled and submitted (0 is the page's first), its fields for the fiscal
  // code and the captcha, and the form whose field names a diagnostic lists.
  std::int32_t formIndex = 1;
  std::string codeField = "cod";
  std::string captchaField = "captcha";
  std::string diagnosticFormName = "codfiscalForm";

  // On a page that lays out no captcha picture: the band cut at a fixed place, whose column
  // `bandScanColumn` is scanned for the picture's top row. Its left edge is one of the offsets
  // below, chosen by the platform probe.
  std::int32_t bandTop = 488;
  std::int32_t bandWidth = 204;
  std::int32_t bandHeight = 70;
  std::int32_t bandScanColumn = 1;
  // The captcha picture's size, wherever it is cut.
  std::int32_t captchaWidth = 204;
  std::int32_t captchaHeight = 54;
  // The offsets when the system's version cannot be read, on systems up to version 5.1 (and
  // every system outside the NT family), and on later ones.
  CaptchaOffsets unknownSystemOffsets{231, 1};
  CaptchaOffsets earlySystemOffsets{230, 0};
  CaptchaOffsets laterSystemOffsets{227, 1};

  // The part of the answer page that the window shows.
  CropRect ResultRegion{220, 200, 555, 700};
};
