// The HTML pages of the stand-in site. Every element is placed absolutely at fixed CSS pixel
// positions, so that the program's fixed page coordinates hold whatever fonts the machine has.
#pragma once

#include <string>
#include <string_view>

#include "Companies.h"

namespace standin {

// Where things are, in CSS pixels from the page's top-left corner.
constexpr int kCaptchaLeft = 230;
constexpr int kCaptchaTop = 493;
// The moved layout: the captcha lower and further right, and a grey block where it stood.
constexpr int kMovedCaptchaLeft = 463;
constexpr int kMovedCaptchaTop = 617;
constexpr int kRuleTop = 488;  // a 3 px dark rule ends the content above the captcha
constexpr int kPageWidth = 900;
constexpr int kPageHeight = 1100;
// The box of the answer pages that holds the company data or the message; it lies inside the
// region (220, 200) - (775, 900) that the program shows.
constexpr int kAnswerLeft = 230;
constexpr int kAnswerTop = 210;
constexpr int kAnswerWidth = 530;
constexpr int kAnswerHeight = 560;

constexpr std::string_view kLookupPath = "/agenticod.html";
constexpr std::string_view kLookupPage = "domenii";   // ?pagina= of the lookup page
constexpr std::string_view kAnswerPage = "rezultat";  // ?pagina= the form posts to
constexpr std::string_view kCaptchaPath = "/kaptcha.jpg";
constexpr std::string_view kStallPath = "/stall.png";

// What the lookup form's field "cod" is.
enum class CodField {
  Text,      // an ordinary text field
  Disabled,  // a disabled text field, which a form never sends
  Select,    // a list of a few codes, none of them a known company's
};

struct LookupPageLayout {
  bool searchForm = true;    // a site-search form before the fiscal-code form
  bool captcha = true;       // the captcha field and picture
  bool moved = false;        // the captcha elsewhere, other content in its usual place
  std::string prefix{};      // the path every address of the site starts with
  std::string session{};     // named in the picture's address as ";jsessionid=" when not empty
  std::string formTarget{};  // the fiscal-code form's target attribute; empty: none
  std::string notice{};      // a message above the fiscal-code form; empty: none
  std::string formAction{};  // the fiscal-code form's action; empty: the site's answer address
  CodField codField = CodField::Text;
};

// The lookup page: optionally a search form, then the form "codfiscalForm" with the fields
// "cod" and "captcha" and the captcha picture.
std::string LookupPage(const LookupPageLayout& layout);

// The site's page for an HTTP error: the status and a line of text.
std::string ErrorPage(int status, std::string_view text);

// Answer pages. With stall, the page holds a picture from kStallPath, which never loads. Their
// addresses start with `prefix`.
std::string CompanyPage(const Company& company, bool stall, std::string_view prefix = {});
std::string WrongCaptchaPage(bool stall, std::string_view prefix = {});
std::string InvalidCodePage(std::string_view enteredCode, bool stall, std::string_view prefix = {});
std::string UnknownCompanyPage(std::string_view enteredCode, bool stall,
                               std::string_view prefix = {});

std::string NotFoundPage(std::string_view path, std::string_view prefix = {});

// A page of this site laid out over width x height CSS pixels instead of 900 x 1100 (0 keeps
// that side): everything stays in its place, and the rest is white.
std::string Resized(std::string html, int width, int height);

// An answer page with a block of #ff00ff, kMarkWidth x kMarkHeight, at the top right of its
// answer box: a colour no page of the site has, for a watcher of the screen.
constexpr int kMarkWidth = 200;
constexpr int kMarkHeight = 50;
std::string Marked(std::string html);

// How a page moves its content while it is scrolled through.
enum class Motion {
  None,
  Once,    // a block above everything grows by 20 px once the page is first scrolled
  Always,  // and again by 20 px at each of the next 99 scroll positions it sees
};
std::string Moving(std::string html, Motion motion);

}  // namespace standin
