#include "Pages.h"

#include <string>
#include <utility>

#include "Html.h"

namespace standin {
namespace {

// Shared by all pages. Positioned boxes have fixed sizes and clip their text, so no font can
// push anything onto the fixed points.
constexpr std::string_view kStyle = R"(
html, body { margin: 0; padding: 0; background: #ffffff; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 13px; color: #222222; }
#page { position: relative; width: 900px; height: 1100px; overflow: hidden; }
#page * { box-sizing: border-box; }
.abs { position: absolute; overflow: hidden; margin: 0; white-space: nowrap; }
.wrap { white-space: normal; }
#banner { left: 0; top: 0; width: 900px; height: 80px; background: #1f3a60; color: #ffffff; }
#banner .name { position: absolute; left: 40px; top: 18px; font-size: 20px; font-weight: bold; }
#banner .sub { position: absolute; left: 40px; top: 48px; font-size: 12px; color: #c8d4e6; }
h1.abs { font-size: 20px; font-weight: bold; color: #1f3a60; line-height: 32px; }
h2.abs { font-size: 15px; font-weight: bold; color: #1f3a60; line-height: 24px; }
label.abs { line-height: 26px; font-weight: bold; text-align: right; padding-right: 8px; }
input.abs { font-size: 13px; padding: 2px 4px; border: 1px solid #7f9bbf; background: #ffffff; }
input.abs.button { font-weight: bold; background: #1f3a60; color: #ffffff; border: 1px solid #0f2440; }
#answer { background: #eef3f8; border: 1px solid #7f9bbf; padding: 12px; white-space: normal; }
#answer table { width: 100%; table-layout: fixed; border-collapse: collapse; }
#answer td { padding: 4px 6px; border-bottom: 1px solid #c9d6e6; vertical-align: top;
             overflow-wrap: anywhere; }
#answer td.k { width: 40%; font-weight: bold; }
#answer .msg { font-size: 15px; font-weight: bold; color: #a01010; margin: 8px 0 12px 0; }
#answer .echo { overflow-wrap: anywhere; margin: 0 0 12px 0; }
#answer a.back { position: absolute; left: 12px; bottom: 12px; color: #1f3a60; }
#footer { left: 40px; top: 1040px; width: 820px; height: 30px; border-top: 1px solid #c9d6e6;
          padding-top: 8px; font-size: 11px; color: #777777; }
)";

constexpr std::string_view kTitle = "Informatii despre agenti economici";

// Absolute placement of a positioned box, in CSS pixels.
std::string Box(int left, int top, int width, int height) {
  // Box(40, 100, 820, 32) gives "left:40px;top:100px;width:820px;height:32px". There is no final
  // semicolon, so a caller that adds more styles starts them with one.
  return "left:" + std::to_string(left) + "px;top:" + std::to_string(top) +
         "px;width:" + std::to_string(width) + "px;height:" + std::to_string(height) + "px";
}

std::string LookupAddress(std::string_view prefix) {
  // The prefix is not escaped, so it must hold no character that HTML gives a meaning; the check
  // of --prefix in Options.cpp admits none.
  return std::string(prefix) + std::string(kLookupPath) + "?pagina=" + std::string(kLookupPage);
}

// Title and body are inserted as markup, so callers escape any outside text first. The body lands
// inside #page, which the absolute boxes take as their origin. Resized looks for "</head>" and
// Moving for "<body>" with its line break, as written here.
std::string Document(std::string_view title, std::string_view body) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"ro\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<title>" + std::string(title) + "</title>\n<style>" + std::string(kStyle) +
          "</style>\n</head>\n<body>\n<div id=\"page\">\n";
  html +=
      "<div id=\"banner\" class=\"abs\"><span class=\"name\">Portalul fiscal</span>"
      "<span class=\"sub\">Site de probă &mdash; toate datele sunt fictive</span></div>\n";
  html += body;
  html +=
      "<div id=\"footer\" class=\"abs\">Pagină de probă pentru testare, fără legătură cu vreo "
      "instituție reală.</div>\n</div>\n</body>\n</html>\n";
  return html;
}

// Heading and content are markup, not plain text. The link back is placed inside the answer box,
// after the content, and the style sheet pins it to the bottom left corner, so it does not move
// with the length of the content.
std::string AnswerDocument(std::string_view heading, std::string_view content, bool stall,
                           std::string_view prefix) {
  std::string body = "<h1 class=\"abs\" style=\"" + Box(40, 100, 820, 32) + "\">" +
                     std::string(kTitle) + "</h1>\n";
  body += "<h2 class=\"abs\" style=\"" + Box(kAnswerLeft, 160, kAnswerWidth, 24) + "\">" +
          std::string(heading) + "</h2>\n";
  body += "<div id=\"answer\" class=\"abs\" style=\"" +
          Box(kAnswerLeft, kAnswerTop, kAnswerWidth, kAnswerHeight) + "\">\n";
  body += content;
  body +=
      "<a class=\"back\" href=\"" + LookupAddress(prefix) + "\">&laquo; Înapoi la căutare</a>\n";
  // The box is closed before the picture is added, so the picture's position counts from #page. At
  // 880, 1080 it is still within the page's 900 x 1100, to the right of the footer and below it.
  body += "</div>\n";
  // Far from the answer box, and one pixel: it only exists to keep the page from completing.
  if (stall)
    body += "<img src=\"" + std::string(prefix) + std::string(kStallPath) +
            "\" width=\"1\" height=\"1\" alt=\"\" style=\"position:absolute;left:880px;"
            "top:1080px\">\n";
  return Document(std::string(kTitle) + " - rezultat", body);
}

// Only the entered code is escaped, as it is the part that comes from the user; the message must
// be ready markup.
std::string Message(std::string_view message, std::string_view enteredCode) {
  return "<p class=\"msg\">" + std::string(message) + "</p>\n<p class=\"echo\">Cod fiscal " +
         "introdus: <b>" + EscapeHtml(enteredCode) + "</b></p>\n";
}

}  // namespace

std::string LookupPage(const LookupPageLayout& layout) {
  std::string body;
  if (layout.searchForm)
    body +=
        "<form name=\"cautare\" id=\"cautare\" method=\"get\" action=\"/cautare.html\">\n"
        "<input class=\"abs\" type=\"text\" name=\"q\" placeholder=\"Căutare în site\" "
        "style=\"" +
        Box(600, 28, 180, 26) +
        "\">\n"
        "<input class=\"abs button\" type=\"submit\" value=\"Caută\" style=\"" +
        Box(790, 28, 80, 26) + "\">\n</form>\n";
  body += "<h1 class=\"abs\" style=\"" + Box(40, 100, 820, 32) + "\">" + std::string(kTitle) +
          "</h1>\n";
  body += "<p class=\"abs wrap\" style=\"" + Box(40, 140, 820, 120) +
          ";line-height:18px\">Prin această pagină puteți afla datele de identificare ale unui "
          "agent economic: denumirea, adresa, numărul de înmatriculare la registrul comerțului, "
          "starea societății și situația față de TVA. Introduceți codul fiscal (fără prefixul RO)";
  if (layout.captcha) body += ", apoi codul de validare din imagine,";
  body += " și apăsați butonul VIZUALIZARE.</p>\n";
  if (!layout.notice.empty())
    body += "<p class=\"abs\" style=\"" + Box(40, 262, 820, 24) +
            ";line-height:24px;font-weight:bold;color:#a01010\">" + EscapeHtml(layout.notice) +
            "</p>\n";
  body +=
      "<h2 class=\"abs\" style=\"" + Box(40, 290, 820, 24) + "\">Căutare după codul fiscal</h2>\n";
  const std::string action = layout.formAction.empty() ? layout.prefix + std::string(kLookupPath) +
                                                             "?pagina=" + std::string(kAnswerPage)
                                                       : layout.formAction;
  body += "<form name=\"codfiscalForm\" id=\"codfiscalForm\" method=\"post\" action=\"" +
          EscapeHtml(action) + "\" accept-charset=\"utf-8\"";
  if (!layout.formTarget.empty()) body += " target=\"" + EscapeHtml(layout.formTarget) + "\"";
  body += ">\n";
  body += "<label class=\"abs\" for=\"cod\" style=\"" + Box(40, 336, 190, 26) +
          "\">Cod fiscal:</label>\n";
  if (layout.codField == CodField::Select)
    body += "<select class=\"abs\" id=\"cod\" name=\"cod\" style=\"" + Box(230, 336, 200, 26) +
            "\"><option>11111110</option><option>22222220</option></select>\n";
  else
    body += "<input class=\"abs\" type=\"text\" id=\"cod\" name=\"cod\" maxlength=\"20\"" +
            std::string(layout.codField == CodField::Disabled ? " disabled" : "") + " style=\"" +
            Box(230, 336, 200, 26) + "\">\n";
  if (layout.captcha) {
    body += "<label class=\"abs\" for=\"captcha\" style=\"" + Box(40, 386, 190, 26) +
            "\">Cod de validare:</label>\n";
    body +=
        "<input class=\"abs\" type=\"text\" id=\"captcha\" name=\"captcha\" maxlength=\"10\" "
        "autocomplete=\"off\" style=\"" +
        Box(230, 386, 200, 26) + "\">\n";
    body += "<span class=\"abs\" style=\"" + Box(450, 386, 410, 26) +
            ";line-height:26px;color:#555555\">Introduceți caracterele din imaginea de mai "
            "jos.</span>\n";
    std::string picture = layout.prefix + std::string(kCaptchaPath);
    if (!layout.session.empty()) picture += ";jsessionid=" + layout.session;
    if (layout.moved) {
      // What a program that cuts at fixed places would take for the captcha: a grey block
      // below a white gap, where the picture stands in the other layout; and before the real
      // picture, one of the same name that is not rendered.
      body += "<div class=\"abs\" style=\"" + Box(kCaptchaLeft, kCaptchaTop, 204, 54) +
              ";background:#a0a0a0\"></div>\n";
      body += "<img src=\"" + picture +
              "\" width=\"204\" height=\"54\" alt=\"\" "
              "style=\"display:none\">\n";
    }
    const int left = layout.moved ? kMovedCaptchaLeft : kCaptchaLeft;
    const int top = layout.moved ? kMovedCaptchaTop : kCaptchaTop;
    body += "<img id=\"kaptcha\" src=\"" + picture +
            "\" width=\"204\" height=\"54\" alt=\"Cod de validare\" style=\"position:absolute;"
            "left:" +
            std::to_string(left) + "px;top:" + std::to_string(top) +
            "px;display:block;border:0\">\n";
    body += "<span class=\"abs\" style=\"" + Box(450, 507, 410, 26) +
            ";line-height:26px;color:#555555\">Imaginea nu se citește? Reîncărcați "
            "pagina.</span>\n";
  }
  body += "<input class=\"abs button\" type=\"submit\" value=\"VIZUALIZARE\" style=\"" +
          Box(230, 570, 150, 30) + "\">\n</form>\n";
  body += "<div id=\"rule\" class=\"abs\" style=\"" + Box(0, kRuleTop, 600, 3) +
          ";background:#555555\"></div>\n";
  return Document(kTitle, body);
}

// The order of the rows is the order on the page. They hold views into the company's own strings,
// which therefore have to stay alive until the table is built.
std::string CompanyPage(const Company& company, bool stall, std::string_view prefix) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"Cod fiscal", company.fiscalCode},
      {"Denumire", company.name},
      {"Adresa", company.address},
      {"Județul", company.county},
      {"Număr de înmatriculare la Registrul Comerțului", company.registration},
      {"Codul poștal", company.postalCode},
      {"Telefon", company.phone},
      {"Stare societate", company.state},
      {"Taxa pe valoarea adăugată (data luării în evidență)", company.vat},
      {"Data înregistrării", company.registered},
  };
  std::string table = "<table id=\"agent\">\n";
  // Labels are fixed markup and go in directly, while values are escaped, so an ampersand in a
  // company's name shows as one.
  for (const auto& [label, value] : rows)
    table += "<tr><td class=\"k\">" + std::string(label) + "</td><td>" + EscapeHtml(value) +
             "</td></tr>\n";
  table += "</table>\n";
  return AnswerDocument("Date de identificare ale agentului economic", table, stall, prefix);
}

// Unlike the next two pages it does not repeat the entered fiscal code, so it needs no input from
// the user.
std::string WrongCaptchaPage(bool stall, std::string_view prefix) {
  return AnswerDocument("Cerere respinsă",
                        "<p class=\"msg\">Codul de validare nu este corect.</p>\n"
                        "<p class=\"echo\">Reveniți la pagina de căutare și introduceți codul "
                        "din imaginea nouă.</p>\n",
                        stall, prefix);
}

// Shares its heading with the wrong-captcha page, so only the message tells those two answers
// apart. The code is shown as entered; the checking is left to the caller.
std::string InvalidCodePage(std::string_view enteredCode, bool stall, std::string_view prefix) {
  return AnswerDocument("Cerere respinsă", Message("Codul fiscal nu este valid.", enteredCode),
                        stall, prefix);
}

std::string UnknownCompanyPage(std::string_view enteredCode, bool stall, std::string_view prefix) {
  return AnswerDocument("Niciun rezultat",
                        Message("Nu exista agent economic cu acest cod fiscal.", enteredCode),
                        stall, prefix);
}

std::string ErrorPage(int status, std::string_view text) {
  return "<!DOCTYPE html>\n<html lang=\"ro\">\n<head><meta charset=\"utf-8\">"
         "<title>Eroare " +
         std::to_string(status) + "</title></head>\n<body>\n<h1>" + std::to_string(status) +
         " &mdash; " + EscapeHtml(text) +
         "</h1>\n<p>Încercați din nou mai târziu.</p>\n</body>\n"
         "</html>\n";
}

// Built without Document, so it has no style sheet and no #page, and the rule that Resized adds
// has nothing to act on here. The path is escaped because it is repeated in the page.
std::string NotFoundPage(std::string_view path, std::string_view prefix) {
  return "<!DOCTYPE html>\n<html lang=\"ro\">\n<head><meta charset=\"utf-8\">"
         "<title>Pagina nu există</title></head>\n<body>\n<h1>404 &mdash; Pagina nu există</h1>\n"
         "<p>Adresa <code>" +
         EscapeHtml(path) +
         "</code> nu există pe acest site.</p>\n"
         "<p><a href=\"" +
         LookupAddress(prefix) + "\">Pagina de căutare</a></p>\n</body>\n</html>\n";
}

// Adds a second style sheet instead of editing the first. Both rules name #page alone, so the
// later one wins. A side of 0 or less keeps its usual size: 1200 and 0 add only "width:1200px;",
// and the height stays 1100px.
std::string Resized(std::string html, int width, int height) {
  std::string rule;
  if (width > 0) rule += "width:" + std::to_string(width) + "px;";
  if (height > 0) rule += "height:" + std::to_string(height) + "px;";
  if (rule.empty()) return html;
  const std::size_t head = html.find("</head>");
  // The first match is the real end of the head, since the page's content comes after it.
  if (head != std::string::npos) html.insert(head, "<style>#page{" + rule + "}</style>\n");
  return html;
}

std::string Marked(std::string html) {
  const std::size_t end = html.rfind("</body>");
  if (end == std::string::npos) return html;
  // Over the box's top right corner, in page pixels: the page's container starts at 0,0.
  html.insert(end, "<div style=\"position:absolute;" +
                       Box(kAnswerLeft + kAnswerWidth - kMarkWidth - 12, kAnswerTop + 12,
                           kMarkWidth, kMarkHeight) +
                       ";background:#ff00ff\"></div>\n");
  return html;
}

// Puts an empty block above the page and a script at its end that makes the block 20 pixels higher
// each time it finds the scroll position changed, which pushes down everything below. Once stops
// after one step; Always stops after 100, at 2000 pixels.
std::string Moving(std::string html, Motion motion) {
  if (motion == Motion::None) return html;
  const std::size_t body = html.find("<body>\n");
  // Searches from the back, so that the script goes after the content and finds the block already
  // in the document when it runs.
  const std::size_t end = html.rfind("</body>");
  if (body == std::string::npos || end == std::string::npos) return html;
  // Scroll events wait for the next frame, and timers of a page that is not on screen wait for
  // the next second; a chain of messages runs between any two calls of the program's, so the
  // page moves while it is being scrolled through. The chain ends with the last move.
  html.insert(end,
              "<script>(function () {\n"
              "  var grown = 0, limit = " +
                  std::string(motion == Motion::Once ? "1" : "100") +
                  ", x = scrollX, y = scrollY;\n"
                  "  var block = document.getElementById('grow'), channel = new MessageChannel();\n"
                  "  channel.port1.onmessage = function () {\n"
                  "    if (scrollX !== x || scrollY !== y) {\n"
                  "      x = scrollX;\n"
                  "      y = scrollY;\n"
                  "      block.style.height = 20 * ++grown + 'px';\n"
                  "    }\n"
                  "    if (grown < limit) channel.port2.postMessage(0);\n"
                  "  };\n"
                  "  channel.port2.postMessage(0);\n"
                  "})();</script>\n");
  // Inserted second on purpose: doing it first would shift the text and make end point to the
  // wrong place. The 7 is the length of "<body>" plus its line break.
  html.insert(body + 7, "<div id=\"grow\" style=\"height:0\"></div>\n");
  return html;
}

}  // namespace standin
