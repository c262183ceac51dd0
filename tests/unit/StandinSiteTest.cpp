#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Html.h"
#include "Options.h"
#include "Pages.h"
#include "Sessions.h"
#include "Site.h"

namespace {

using standin::Request;
using standin::Response;
using standin::Site;

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The callers look for parts that cannot overlap themselves, such as "<form ".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Gives the value of the first header with exactly this name, upper and lower case told apart. A
// missing header and an empty one both come back as "", which is how the tests below check that a
// header was not sent.
std::string Header(const Response& response, const std::string& name) {
  for (const auto& [key, value] : response.headers)
    if (key == name) return value;
  return {};
}

Request Get(std::string path, std::string page = {}) {
  Request request;
  request.method = "GET";
  request.path = std::move(path);
  // An empty page leaves "pagina" out of the query altogether instead of sending it empty;
  // EverythingElseIsNotFound needs that request.
  if (!page.empty()) request.query["pagina"] = page;
  return request;
}

// The lookup form as a browser would submit it. An empty cookie stands for a client with no
// session. The path has no prefix, so the prefix test overwrites it after the call.
Request Post(std::string cod, std::string captcha, std::string cookie) {
  // Designated initializers must follow the order in which Request declares its fields; moving a
  // field there means moving it here.
  return Request{.method = "POST",
                 .path = "/agenticod.html",
                 .query = {{"pagina", "rezultat"}},
                 .form = {{"cod", std::move(cod)}, {"captcha", std::move(captcha)}},
                 .cookieHeader = std::move(cookie)};
}

// "JSESSIONID=..." from the Set-Cookie header, as a browser would send it back.
std::string SessionCookie(const Response& response) {
  const std::string setCookie = Header(response, "Set-Cookie");
  // Without a ';' find gives npos and the whole header is kept, so a response that sets no cookie
  // yields "".
  return setCookie.substr(0, setCookie.find(';'));
}

// Pins the captcha code, so a test can send the right answer. With default options the code is
// random, and a test could only send answers that are sure to be wrong.
standin::Options Fixed(std::string code) {
  standin::Options options;
  options.captchaCode = std::move(code);
  return options;
}

TEST(StandinHtml, EscapesMarkupAndQuotes) {
  EXPECT_EQ(standin::EscapeHtml("<script>alert(1)</script>"),
            "&lt;script&gt;alert(1)&lt;/script&gt;");
  // Both kinds of quote are escaped, so the result can also stand inside an attribute value,
  // whichever quote encloses it.
  EXPECT_EQ(standin::EscapeHtml("a&b \"c\" 'd'"), "a&amp;b &quot;c&quot; &apos;d&apos;");
  EXPECT_EQ(standin::EscapeHtml("Județ"), "Județ");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xFFb" would
  // be read as one number. The lone 0xFF and the 0xC3 cut off at the end each become EF BF BD, the
  // UTF-8 form of U+FFFD.
  EXPECT_EQ(standin::EscapeHtml("a\xFF"
                                "b\xC3"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // A cut sequence is one replacement per byte; NUL, which no page text holds, is replaced too.
  EXPECT_EQ(standin::EscapeHtml(std::string_view("\xE2\x82|\0|", 5)),
            "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD|");
  // Controls become references, but tab, newline and return stay as they are.
  EXPECT_EQ(standin::EscapeHtml("a\x01\t\n\rb"), "a&#x1;\t\n\rb");
  // U+0080 to U+009F stay characters: as references HTML would read them as Windows-1252.
  EXPECT_EQ(standin::EscapeHtml("\xC2\x80\xC2\x95\xC2\x9F"), "\xC2\x80\xC2\x95\xC2\x9F");
  // Text that already looks like a reference has its ampersand escaped, so the reader sees the
  // characters that were typed and not the character they would name.
  EXPECT_EQ(standin::EscapeHtml("&#x80;"), "&amp;#x80;");
  EXPECT_EQ(standin::EscapeHtml(""), "");
}

TEST(StandinPages, EchoedCodeIsEscaped) {
  // Holds tags and both quotes, the characters that could end an element or an attribute where the
  // code is echoed.
  const std::string hostile = "<script>alert(1)</script>\"'";
  for (const std::string& page :
       {standin::InvalidCodePage(hostile, false), standin::UnknownCompanyPage(hostile, false),
        standin::NotFoundPage("/<script>alert(1)</script>")}) {
    // Two checks are needed: the absence of the raw tag alone would also pass for a page that
    // dropped the text, so the next one asks for the escaped form to be there.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  }
}

// Covers the default page and two options that each take something away. The page builder is
// called directly, so no session or request is involved.
TEST(StandinPages, LookupPageLayouts) {
  const std::string full = standin::LookupPage({});
  EXPECT_TRUE(full.starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(Count(full, "<form "), 2);
  // The general search form has to come before the fiscal code form. If "q" were missing, find
  // would give npos, the largest value, and the comparison would fail as well.
  EXPECT_LT(full.find("name=\"q\""), full.find("codfiscalForm"));
  EXPECT_NE(full.find("name=\"cod\""), std::string::npos);
  EXPECT_NE(full.find("name=\"captcha\""), std::string::npos);
  // The captcha's place in the default layout. The snapshot tests in WebUtilsTest.cpp cut at the
  // same point, with CropRect{230, 493, 204, 54}, so a change here concerns them too.
  EXPECT_NE(full.find("left:230px;top:493px"), std::string::npos);

  // Of the two forms the search form goes and the fiscal code form stays; the id check tells which
  // one was kept.
  const std::string oneForm = standin::LookupPage({.searchForm = false});
  EXPECT_EQ(Count(oneForm, "<form "), 1);
  EXPECT_NE(oneForm.find("id=\"codfiscalForm\""), std::string::npos);

  // Both the input and its picture have to go; a picture left alone would still be fetched by a
  // browser.
  const std::string noCaptcha = standin::LookupPage({.captcha = false});
  EXPECT_EQ(noCaptcha.find("name=\"captcha\""), std::string::npos);
  EXPECT_EQ(noCaptcha.find("kaptcha.jpg"), std::string::npos);
}

TEST(StandinSite, LookupPageStartsASession) {
  Site site(standin::Options{});
  const Response first = site.Answer(Get("/agenticod.html", "domenii"));
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.contentType, "text/html; charset=utf-8");
  const std::string cookie = SessionCookie(first);
  // An assertion that ends the test, since the second request is only meaningful with a real
  // cookie to send back.
  ASSERT_TRUE(cookie.starts_with("JSESSIONID=")) << cookie;
  EXPECT_NE(Header(first, "Set-Cookie").find("Path=/"), std::string::npos);

  // A browser sends all its cookies in one header, so the session must be found behind an
  // unrelated one. A known session gets no second Set-Cookie, which would replace the session that
  // holds the captcha code.
  Request again = Get("/agenticod.html", "domenii");
  again.cookieHeader = "other=1; " + cookie;
  EXPECT_EQ(Header(site.Answer(again), "Set-Cookie"), "");
}

// The picture is requested first here, with no lookup page before it: that request alone must
// start a session, because the code it shows has to be remembered somewhere.
TEST(StandinSite, CaptchaPictureIsRememberedPerSession) {
  Site site(standin::Options{});
  const Response picture = site.Answer(Get("/kaptcha.jpg"));
  EXPECT_EQ(picture.contentType, "image/jpeg");
  // A stored picture could show an older code than the one the session now expects.
  EXPECT_EQ(Header(picture, "Cache-Control"), "no-store");
  const std::string cookie = SessionCookie(picture);
  // Without a cookie the posts below would get the same message for want of a session, as
  // AnswersByCaptchaAndCode shows, and would prove nothing about the code.
  ASSERT_FALSE(cookie.empty());
  // The random code has 5 or 6 characters; an empty or wrong answer never matches it.
  EXPECT_NE(
      site.Answer(Post("12345674", "", cookie)).body.find("Codul de validare nu este corect."),
      std::string::npos);
  EXPECT_NE(
      site.Answer(Post("12345674", "#", cookie)).body.find("Codul de validare nu este corect."),
      std::string::npos);
}

// The other way sites answer a wrong code: the search form again, with its captcha and a word
// of why; a right code still brings the company.
TEST(StandinSite, WrongCaptchaCanBringTheFormBack) {
  standin::Options options = Fixed("AB12C");
  options.wrongCaptchaForm = true;
  Site site(options);
  // The lookup page is enough to start the session; the picture is never fetched, and the pinned
  // code is accepted all the same.
  const std::string cookie = SessionCookie(site.Answer(Get("/agenticod.html", "domenii")));
  // Differs from the right code in its last character only.
  const std::string wrong = site.Answer(Post("12345674", "AB12D", cookie)).body;
  EXPECT_NE(wrong.find("Codul de validare nu este corect."), std::string::npos);
  EXPECT_NE(wrong.find("name=\"codfiscalForm\""), std::string::npos);
  EXPECT_NE(wrong.find("name=\"captcha\""), std::string::npos);
  EXPECT_NE(wrong.find("kaptcha.jpg"), std::string::npos);
  // No table means that no company data came along with the form.
  EXPECT_EQ(wrong.find("<table"), std::string::npos);
  // The same cookie is used again: a wrong answer neither ends the session nor uses up the pinned
  // code.
  EXPECT_NE(site.Answer(Post("12345674", "AB12C", cookie)).body.find("SC EXEMPLU TEST SRL"),
            std::string::npos);
}

TEST(StandinSite, AnswersByCaptchaAndCode) {
  Site site(Fixed("AB12C"));
  const std::string cookie = SessionCookie(site.Answer(Get("/agenticod.html", "domenii")));
  // Returns only the page text, since each case below is told apart by its message or company
  // name. The arguments are taken by value so they can be moved into the request.
  const auto body = [&](std::string cod, std::string captcha, std::string sentCookie) {
    return site.Answer(Post(std::move(cod), std::move(captcha), std::move(sentCookie))).body;
  };
  EXPECT_NE(body("12345674", "AB12C", cookie).find("SC EXEMPLU TEST SRL"), std::string::npos);
  // Both fields may have spaces around them, and the captcha is compared without regard to case: "
  // ab12c " matches AB12C.
  EXPECT_NE(body(" 23456783 ", " ab12c ", cookie).find("SC PROBA FICTIVA SA"), std::string::npos);
  EXPECT_NE(body("12345674", "AB12D", cookie).find("Codul de validare nu este corect."),
            std::string::npos);
  // The captcha answer is right in this case and the next, but there is no session to compare it
  // with, so a missing or unknown cookie counts as a wrong code.
  EXPECT_NE(body("12345674", "AB12C", "").find("Codul de validare nu este corect."),
            std::string::npos);
  EXPECT_NE(body("12345674", "AB12C", "JSESSIONID=unknown").find("Codul de validare"),
            std::string::npos);
  // Only the last digit differs from the accepted 12345674, so this fails as a malformed code. 19
  // in the next case passes that test and fails later, because no company has it; the two messages
  // must stay distinct.
  EXPECT_NE(body("12345675", "AB12C", cookie).find("Codul fiscal nu este valid."),
            std::string::npos);
  EXPECT_NE(body("19", "AB12C", cookie).find("Nu exista agent economic cu acest cod fiscal."),
            std::string::npos);
}

TEST(StandinSite, WithoutCaptchaNothingIsChecked) {
  standin::Options options;
  options.captcha = false;
  Site site(options);
  // Neither a captcha answer nor a cookie is sent, and no lookup page was asked for first: with
  // the captcha off the code alone decides.
  const Response answer = site.Answer(Post("9876544", "", ""));
  EXPECT_NE(answer.body.find("SC DEMONSTRATIE INVENTATA SRL"), std::string::npos);
  EXPECT_EQ(site.Answer(Get("/agenticod.html", "domenii")).body.find("name=\"captcha\""),
            std::string::npos);
}

TEST(StandinSite, StallOnlyWhenAsked) {
  Site plain(Fixed("AB12C"));
  // Without the option the address is an ordinary unknown one, a 404 that is answered at once.
  EXPECT_EQ(plain.Answer(Get("/stall.png")).status, 404);
  EXPECT_FALSE(plain.Answer(Get("/stall.png")).stall);

  standin::Options options = Fixed("AB12C");
  options.stall = true;
  Site stalling(options);
  EXPECT_TRUE(stalling.Answer(Get("/stall.png")).stall);
  const std::string cookie = SessionCookie(stalling.Answer(Get("/agenticod.html", "domenii")));
  // The answer page itself refers to the stalling picture, so a browser that loads the page runs
  // into it without being told to.
  EXPECT_NE(stalling.Answer(Post("12345674", "AB12C", cookie)).body.find("src=\"/stall.png\""),
            std::string::npos);
}

// Each fault changes only the answer it is meant for.
TEST(StandinSite, FaultsChangeTheirOwnAnswer) {
  using standin::Fault;
  struct Case {
    Fault fault;
    int status;
    bool stall, cut, attachment, body;
  };
  const Case cases[] = {{Fault::NoContent, 204, false, false, false, false},
                        {Fault::Attachment, 200, false, false, true, true},
                        {Fault::Stall, 200, true, false, false, true},
                        {Fault::Cut, 200, false, true, false, true},
                        {Fault::Auth, 401, false, false, false, true},
                        {Fault::Redirect, 302, false, false, false, false},
                        {Fault::Error, 500, false, false, false, true},
                        {Fault::Unavailable, 503, false, false, false, true},
                        {Fault::Empty, 200, false, false, false, false},
                        {Fault::GzipBomb, 200, false, false, false, true}};
  for (const Case& c : cases) {
    for (const bool onAnswer : {true, false}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.fault)) + (onAnswer ? " answer" : " lookup"));
      standin::Options options = Fixed("AB12C");
      (onAnswer ? options.answerFault : options.lookupFault) = c.fault;
      options.redirectTo = "mailto:a@b.ro";
      Site site(options);
      const Response lookup = site.Answer(Get("/agenticod.html", "domenii"));
      const Response answer = site.Answer(Post("12345674", "AB12C", SessionCookie(lookup)));
      const Response& faulty = onAnswer ? answer : lookup;
      const Response& sound = onAnswer ? lookup : answer;
      EXPECT_EQ(faulty.status, c.status);
      EXPECT_EQ(faulty.stall, c.stall);
      EXPECT_EQ(faulty.cut, c.cut);
      EXPECT_EQ(Header(faulty, "Content-Disposition") == "attachment; filename=\"pagina.html\"",
                c.attachment);
      EXPECT_EQ(faulty.body.empty(), !c.body);
      EXPECT_EQ(!Header(faulty, "WWW-Authenticate").empty(), c.fault == Fault::Auth);
      EXPECT_EQ(Header(faulty, "Location"), c.fault == Fault::Redirect ? "mailto:a@b.ro" : "");
      EXPECT_EQ(Header(faulty, "Retry-After"), c.fault == Fault::Unavailable ? "120" : "");
      EXPECT_EQ(Header(faulty, "Content-Encoding"), c.fault == Fault::GzipBomb ? "gzip" : "");
      EXPECT_EQ(sound.status, 200);
      EXPECT_FALSE(sound.stall || sound.cut || !Header(sound, "Content-Disposition").empty());
    }
  }
}

// A valid gzip stream, its checksum and length included, about 1 MB on the wire: the page, then
// 1 GiB of text.
TEST(StandinSite, TheGzipBombUnpacksToTheAnswerAndAGibibyteMore) {
  standin::Options options;
  options.captcha = false;
  options.answerFault = standin::Fault::GzipBomb;
  const Response bomb = Site(options).Answer(Post("12345674", "", ""));
  options.answerFault = standin::Fault::None;
  const std::string page = Site(options).Answer(Post("12345674", "", "")).body;
  EXPECT_LT(bomb.body.size(), 2u << 20);
  z_stream stream{};
  ASSERT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bomb.body.data()));
  stream.avail_in = static_cast<uInt>(bomb.body.size());
  std::string start;
  std::vector<char> out(1 << 20);
  std::uint64_t unpacked = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t got = out.size() - stream.avail_out;
    if (start.size() < page.size() + 8)
      start.append(out.data(), std::min(got, page.size() + 8 - start.size()));
    unpacked += got;
  }
  inflateEnd(&stream);
  EXPECT_EQ(status, Z_STREAM_END);  // the checksum and the length agree
  EXPECT_EQ(start, page + "<p>aaaaa");
  EXPECT_EQ(unpacked, page.size() + 3 + (std::uint64_t{1} << 30));
}

// Asked for again, as a refresh or a reload of the answer does, its address answers as a
// submission without fields would.
TEST(StandinSite, TheAnswerAddressAnswersAGetToo) {
  for (const bool captcha : {true, false}) {
    SCOPED_TRACE(captcha);
    standin::Options options = Fixed("AB12C");
    options.captcha = captcha;
    options.answerScript = standin::Script::Refresh;
    Site site(options);
    const Response again = site.Answer(Get("/agenticod.html", "rezultat"));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, site.Answer(Post("", "", "")).body);
    EXPECT_EQ(Count(again.body, "<meta http-equiv=\"refresh\" content=\"0\">"), 1);
  }
}

// A script goes to the page it is asked for, at the end of its body, with the form that keeps
// the dialogs' answers; with --faults-once only the first page of its kind has it.
TEST(StandinSite, ScriptsGoToTheirOwnPage) {
  using standin::Script;
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "once" : "always");
    standin::Options options = Fixed("AB12C");
    options.lookupScript = Script::Confirm;
    options.answerScript = Script::Busy;
    options.answerFault = standin::Fault::Stall;
    options.faultsOnce = once;
    // Built outside the loop over rounds, because the site has to remember that a fault was
    // already used. A new Site for each round would spoil every page, even with faultsOnce.
    Site site(options);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      // With faultsOnce, round 0 is spoiled and round 1 is not; without it both are. The lookup
      // and the answer are counted apart: in round 0 each still gets its own script.
      const bool spoiled = !once || round == 0;
      const Response lookup = site.Answer(Get("/agenticod.html", "domenii"));
      const Response answer = site.Answer(Post("12345674", "AB12C", SessionCookie(lookup)));
      EXPECT_EQ(Count(lookup.body, "confirm("), spoiled ? 1 : 0);
      // The endless loop belongs to the answer's script and must not appear on the lookup page,
      // where it would block the form before it could be sent.
      EXPECT_EQ(Count(lookup.body, "for (;;)"), 0);
      EXPECT_EQ(Count(answer.body, "for (;;)"), spoiled ? 1 : 0);
      EXPECT_EQ(Count(answer.body, "<form name=\"dialogs\">"), spoiled ? 1 : 0);
      // A script and a fault on the same answer act together and run out together.
      EXPECT_EQ(answer.stall, spoiled);
      if (spoiled) {
        EXPECT_LT(lookup.body.find("codfiscalForm"), lookup.body.find("name=\"dialogs\""));
        // The last "</body>" is taken, so the check concerns the real end of the page even if the
        // text occurs earlier.
        EXPECT_LT(lookup.body.find("confirm("), lookup.body.rfind("</body>"));
      }
    }
  }
}

// With --fault-for the fault spoils the answers to that code alone, each time it is asked.
TEST(StandinSite, AFaultForOneCodeSparesTheOthers) {
  standin::Options options = Fixed("AB12C");
  options.answerFault = standin::Fault::NoContent;
  options.faultFor = "9876544";
  Site site(options);
  for (const char* code : {"12345674", "9876544", " 9876544 ", "19", "9876544"}) {
    SCOPED_TRACE(code);
    const Response lookup = site.Answer(Get("/agenticod.html", "domenii"));
    const Response answer = site.Answer(Post(code, "AB12C", SessionCookie(lookup)));
    EXPECT_EQ(answer.status,
              std::string_view(code).find("9876544") != std::string::npos ? 204 : 200);
  }
}

TEST(StandinSite, TheFormTargetIsTheOneAskedFor) {
  // The default is no target attribute at all, on either form, not an empty one.
  EXPECT_EQ(Site(Fixed("AB12C")).Answer(Get("/agenticod.html", "domenii")).body.find("target="),
            std::string::npos);
  standin::Options options = Fixed("AB12C");
  options.formTarget = "_blank";
  const std::string page = Site(options).Answer(Get("/agenticod.html", "domenii")).body;
  EXPECT_NE(page.find("<form name=\"codfiscalForm\" id=\"codfiscalForm\" method=\"post\""),
            std::string::npos);
  // The page has two forms but just one gets the target.
  EXPECT_EQ(Count(page, "target=\"_blank\""), 1);
}

// The lookup form's action, its field "cod" and the scripts that send a page on, as asked;
// "{port}" is the port the page was fetched from.
TEST(StandinSite, TheLookupFormAndThePagesMovingOnAreAsAsked) {
  standin::Options options = Fixed("AB12C");
  options.formAction = "http://localhost:{port}/elsewhere";
  options.codField = standin::CodField::Disabled;
  options.lookupMovesTo = "http://localhost:{port}/";
  options.answerMovesTo = "back";
  options.movesAfterMs = 700;
  Site site(options);
  Request get = Get("/agenticod.html", "domenii");
  get.localPort = 4321;
  const Response lookup = site.Answer(get);
  EXPECT_NE(lookup.body.find("action=\"http://localhost:4321/elsewhere\""), std::string::npos);
  EXPECT_NE(lookup.body.find("name=\"cod\" maxlength=\"20\" disabled"), std::string::npos);
  EXPECT_NE(lookup.body.find("location.href = 'http\\x3a\\x2f\\x2flocalhost\\x3a4321\\x2f'; }, "
                             "700)"),
            std::string::npos);
  const Response answer = site.Answer(Post("12345674", "AB12C", SessionCookie(lookup)));
  EXPECT_NE(answer.body.find("history.back(); }, 700)"), std::string::npos);

  options = Fixed("AB12C");
  options.codField = standin::CodField::Select;
  const std::string page = Site(options).Answer(Get("/agenticod.html", "domenii")).body;
  EXPECT_NE(page.find("<select class=\"abs\" id=\"cod\" name=\"cod\""), std::string::npos);
  EXPECT_EQ(page.find("history.back"), std::string::npos);
  EXPECT_EQ(page.find("location.href"), std::string::npos);
}

TEST(StandinSite, EverythingElseIsNotFound) {
  Site site(standin::Options{});
  EXPECT_EQ(site.Answer(Get("/")).status, 404);
  EXPECT_EQ(site.Answer(Get("/agenticod.html")).status, 404);
  Request wrongMethod = Get("/agenticod.html", "domenii");
  wrongMethod.method = "POST";
  EXPECT_EQ(site.Answer(wrongMethod).status, 404);
}

// Under a prefix every address of the site moves below it, links and cookies included; a path
// parameter on the last segment is not part of the path.
TEST(StandinSite, ServesEverythingUnderItsPrefix) {
  standin::Options options = Fixed("AB12C");
  options.prefix = "/apps";
  options.stall = true;
  Site site(options);
  EXPECT_EQ(site.Answer(Get("/agenticod.html", "domenii")).status, 404);
  // The prefix has to end at a slash: "/appsagenticod.html" begins with "/apps" but is not below
  // it.
  EXPECT_EQ(site.Answer(Get("/appsagenticod.html", "domenii")).status, 404);
  EXPECT_EQ(site.Answer(Get("/kaptcha.jpg")).status, 404);
  const Response lookup = site.Answer(Get("/apps/agenticod.html", "domenii"));
  ASSERT_EQ(lookup.status, 200);
  EXPECT_NE(lookup.body.find("action=\"/apps/agenticod.html?pagina=rezultat\""), std::string::npos);
  EXPECT_NE(lookup.body.find("src=\"/apps/kaptcha.jpg\""), std::string::npos);
  // The semicolon is part of the check, so that "Path=/apps/" or a longer path does not pass.
  EXPECT_NE(Header(lookup, "Set-Cookie").find("Path=/apps;"), std::string::npos);
  const std::string cookie = SessionCookie(lookup);
  // Sent without a cookie; the part from ';' on has to be dropped before the path is matched, or
  // this would be a 404.
  EXPECT_EQ(site.Answer(Get("/apps/kaptcha.jpg;jsessionid=0123")).status, 200);
  EXPECT_EQ(site.Answer(Get("/apps/kaptcha.jpg")).contentType, "image/jpeg");
  Request post = Post("12345674", "AB12C", cookie);
  // Post fills in the path without a prefix, which this site answers with 404.
  post.path = "/apps/agenticod.html";
  const Response answer = site.Answer(post);
  EXPECT_NE(answer.body.find("SC EXEMPLU TEST SRL"), std::string::npos);
  EXPECT_NE(answer.body.find("href=\"/apps/agenticod.html?pagina=domenii\""), std::string::npos);
  EXPECT_NE(answer.body.find("src=\"/apps/stall.png\""), std::string::npos);
}

// The moved layout: the captcha lower and further right, named with the session; a grey block
// below a white gap where it stands in the other layout, and a hidden picture of the same name
// before the real one.
TEST(StandinSite, TheMovedLayoutPutsTheCaptchaElsewhere) {
  standin::Options options;
  options.moved = true;
  Site site(options);
  const Response lookup = site.Answer(Get("/agenticod.html", "domenii"));
  // What remains after "JSESSIONID=" is the bare session id, which this layout also writes into
  // the picture's address.
  const std::string id = SessionCookie(lookup).substr(std::string("JSESSIONID=").size());
  const std::string& page = lookup.body;
  const std::string picture = "src=\"/kaptcha.jpg;jsessionid=" + id + "\"";
  EXPECT_EQ(Count(page, picture), 2);
  // The address occurs twice. The text from the last occurrence belongs to the visible picture,
  // and the text between the first and the last to the hidden one, so a search by name alone would
  // meet the wrong picture first.
  const std::string shown = page.substr(page.rfind(picture));
  const std::string hidden =
      page.substr(page.find(picture), page.rfind(picture) - page.find(picture));
  EXPECT_NE(hidden.find("display:none"), std::string::npos);
  // The position has to come before the first '>', that is inside the picture's own tag, and not
  // on some later element.
  EXPECT_TRUE(shown.find("left:" + std::to_string(standin::kMovedCaptchaLeft) + "px;top:" +
                         std::to_string(standin::kMovedCaptchaTop) + "px") < shown.find('>'))
      << shown.substr(0, 200);
  EXPECT_NE(page.find("left:230px;top:493px;width:204px;height:54px;background:#a0a0a0"),
            std::string::npos);
  // The usual layout keeps the session id out of the page text; there it travels in the cookie
  // only.
  EXPECT_EQ(standin::LookupPage({}).find("jsessionid"), std::string::npos);
}

// Capacity is two: creating "c" pushes out "a", the oldest, and "b" stays. SetCode then replaces
// the code of "b" in place.
TEST(StandinSessions, ForgetsTheOldestBeyondCapacity) {
  standin::Sessions sessions(2);
  sessions.Create("a", "1");
  sessions.Create("b", "2");
  sessions.Create("c", "3");
  EXPECT_FALSE(sessions.Contains("a"));
  EXPECT_EQ(sessions.Code("c"), "3");
  EXPECT_EQ(sessions.size(), 2u);
  sessions.SetCode("b", "22");
  EXPECT_EQ(sessions.Code("b"), "22");
  // An unknown id gives nullopt, so callers can tell it from a session whose code is empty.
  EXPECT_EQ(sessions.Code("zz"), std::nullopt);
}

TEST(StandinSessions, ReadsTheNamedCookie) {
  EXPECT_EQ(standin::CookieValue("JSESSIONID=abc", "JSESSIONID"), "abc");
  // Spaces around the name and the value are dropped, and the cookie need not be the first.
  EXPECT_EQ(standin::CookieValue("x=1; JSESSIONID = abc ;y=2", "JSESSIONID"), "abc");
  // The name must match whole: JSESSIONID at the end of a longer name does not count, and the
  // result is "" as for a missing cookie.
  EXPECT_EQ(standin::CookieValue("XJSESSIONID=abc", "JSESSIONID"), "");
  EXPECT_EQ(standin::CookieValue("", "JSESSIONID"), "");
}

TEST(StandinOptions, ParsesTheCommandLine) {
  const auto parsed = standin::ParseOptions({"--port",
                                             "8765",
                                             "--captcha-code=AB12C",
                                             "--no-captcha",
                                             "--one-form",
                                             "--delay-ms",
                                             "250",
                                             "--stall",
                                             "--prefix",
                                             "/apps/v2",
                                             "--layout=moved",
                                             "--print-posts",
                                             "--answer-fault",
                                             "cut",
                                             "--lookup-fault=no-content",
                                             "--form-target",
                                             "_blank",
                                             "--captcha-delay-ms",
                                             "900",
                                             "--answer-script",
                                             "beforeunload",
                                             "--lookup-script=print",
                                             "--faults-once",
                                             "--page-size",
                                             "20000x30000",
                                             "--moving=always",
                                             "--wrong-captcha",
                                             "form",
                                             "--print-requests",
                                             "--form-action",
                                             "http://localhost:{port}/",
                                             "--cod-field=select",
                                             "--lookup-moves-to",
                                             "/elsewhere",
                                             "--answer-moves-to=back",
                                             "--moves-after-ms",
                                             "300",
                                             "--fault-for",
                                             "9876544"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.port, 8765);
  EXPECT_EQ(parsed.options.captchaCode, "AB12C");
  EXPECT_FALSE(parsed.options.captcha);
  EXPECT_TRUE(parsed.options.oneForm);
  EXPECT_EQ(parsed.options.delayMs, 250);
  EXPECT_TRUE(parsed.options.stall);
  EXPECT_EQ(parsed.options.prefix, "/apps/v2");
  EXPECT_TRUE(parsed.options.moved);
  EXPECT_TRUE(parsed.options.printPosts);
  EXPECT_EQ(parsed.options.answerFault, standin::Fault::Cut);
  EXPECT_EQ(parsed.options.lookupFault, standin::Fault::NoContent);
  EXPECT_EQ(parsed.options.formTarget, "_blank");
  EXPECT_TRUE(parsed.options.wrongCaptchaForm);
  EXPECT_EQ(parsed.options.faultFor, "9876544");
  EXPECT_EQ(parsed.options.answerScript, standin::Script::BeforeUnload);
  EXPECT_EQ(parsed.options.lookupScript, standin::Script::Print);
  EXPECT_TRUE(parsed.options.faultsOnce);
  EXPECT_TRUE(parsed.options.printRequests);
  EXPECT_EQ(parsed.options.formAction, "http://localhost:{port}/");
  EXPECT_EQ(parsed.options.codField, standin::CodField::Select);
  EXPECT_EQ(parsed.options.lookupMovesTo, "/elsewhere");
  EXPECT_EQ(parsed.options.answerMovesTo, "back");
  EXPECT_EQ(parsed.options.movesAfterMs, 300);
  EXPECT_EQ(standin::ParseOptions({"--answer-fault", "unavailable"}).options.answerFault,
            standin::Fault::Unavailable);
  EXPECT_EQ(standin::ParseOptions({"--lookup-fault=error"}).options.lookupFault,
            standin::Fault::Error);
  EXPECT_EQ(standin::ParseOptions({"--answer-fault=empty"}).options.answerFault,
            standin::Fault::Empty);
  EXPECT_NE(standin::ParseOptions({"--cod-field", "radio"}).error, "");
  EXPECT_EQ(standin::ParseOptions({"--lookup-fault", "auth"}).options.lookupFault,
            standin::Fault::Auth);
  EXPECT_EQ(standin::ParseOptions({"--answer-fault=redirect"}).options.answerFault,
            standin::Fault::Redirect);
  EXPECT_EQ(standin::ParseOptions({"--redirect-to", "foo:bar"}).options.redirectTo, "foo:bar");
  EXPECT_EQ(parsed.options.captchaDelayMs, 900);
  EXPECT_EQ(standin::ParseOptions({"--lookup-delay-ms", "8000"}).options.lookupDelayMs, 8000);
  EXPECT_EQ(parsed.options.pageWidth, 20000);
  EXPECT_EQ(parsed.options.pageHeight, 30000);
  EXPECT_EQ(parsed.options.motion, standin::Motion::Always);
  EXPECT_EQ(standin::ParseOptions({"--moving", "once"}).options.motion, standin::Motion::Once);
  EXPECT_EQ(standin::ParseOptions({"--answer-fault", "gzip-bomb"}).options.answerFault,
            standin::Fault::GzipBomb);
  using standin::Script;
  for (const auto& [name, script] :
       {std::pair{"controls", Script::Controls}, std::pair{"refresh", Script::Refresh},
        std::pair{"reload", Script::Reload}, std::pair{"reload-once", Script::ReloadOnce},
        std::pair{"allocate", Script::Allocate}})
    EXPECT_EQ(standin::ParseOptions({"--lookup-script", name}).options.lookupScript, script);

  const auto defaults = standin::ParseOptions({});
  EXPECT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.port, 0);
  EXPECT_TRUE(defaults.options.captcha);
  EXPECT_EQ(defaults.options.prefix, "");
  EXPECT_FALSE(defaults.options.moved);
  EXPECT_FALSE(standin::ParseOptions({"--layout", "usual"}).options.moved);
  EXPECT_FALSE(defaults.options.printPosts);
  EXPECT_FALSE(defaults.options.printRequests);
  EXPECT_EQ(defaults.options.answerFault, standin::Fault::None);
  EXPECT_EQ(defaults.options.lookupFault, standin::Fault::None);
  EXPECT_EQ(defaults.options.formTarget, "");
  EXPECT_FALSE(defaults.options.wrongCaptchaForm);
  EXPECT_EQ(defaults.options.faultFor, "");
  EXPECT_FALSE(standin::ParseOptions({"--wrong-captcha=page"}).options.wrongCaptchaForm);
  EXPECT_EQ(defaults.options.answerScript, standin::Script::None);
  EXPECT_EQ(defaults.options.lookupScript, standin::Script::None);
  EXPECT_FALSE(defaults.options.faultsOnce);
  EXPECT_EQ(defaults.options.redirectTo, "file:///etc/hostname");
  EXPECT_EQ(defaults.options.captchaDelayMs, 0);
  EXPECT_EQ(defaults.options.pageWidth, 0);
  EXPECT_EQ(defaults.options.pageHeight, 0);
  EXPECT_EQ(defaults.options.motion, standin::Motion::None);
}

// A resized page keeps every box in its place and only the page's own box grows; a moving one
// gets a block above everything, empty until the page is scrolled.
TEST(StandinPages, ResizedAndMovingLookupPages) {
  const std::string usual = standin::LookupPage({});
  // Zero by zero and Motion::None both mean that the page is returned unchanged, byte for byte;
  // these are the values the parser gives by default.
  EXPECT_EQ(standin::Resized(usual, 0, 0), usual);
  EXPECT_EQ(standin::Moving(usual, standin::Motion::None), usual);
  // The expected page is the usual one plus a single style rule just before "</head>". Comparing
  // whole strings shows that nothing else moved.
  std::string expected = usual;
  expected.insert(expected.find("</head>"),
                  "<style>#page{width:20000px;height:200000px;}</style>\n");
  EXPECT_EQ(standin::Resized(usual, 20000, 200000), expected);
  const std::string moving = standin::Moving(usual, standin::Motion::Once);
  EXPECT_NE(moving.find("<body>\n<div id=\"grow\" style=\"height:0\"></div>\n<div id=\"page\">"),
            std::string::npos);
  // The limit in the script is what tells the two kinds of motion apart: 1 for Once, 100 for
  // Always.
  EXPECT_NE(moving.find("limit = 1,"), std::string::npos);
  EXPECT_NE(standin::Moving(usual, standin::Motion::Always).find("limit = 100,"),
            std::string::npos);
}

TEST(StandinOptions, AValueIsTakenWhateverItLooksLike) {
  // The word after "--form-target" is its value even though it looks like an option, so stall
  // stays off. "-h" is then read as an option again; swallowing one word too many would lose it.
  const auto parsed = standin::ParseOptions({"--form-target", "--stall=1", "-h"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.formTarget, "--stall=1");
  EXPECT_FALSE(parsed.options.stall);
  EXPECT_TRUE(parsed.help);
  EXPECT_EQ(standin::ParseOptions({"--stall=1"}).error, "--stall takes no value");
  // A leading zero is allowed and the number is still decimal; read as octal, 08765 would not be a
  // number at all.
  EXPECT_EQ(standin::ParseOptions({"--port", "08765"}).options.port, 8765);
}

TEST(StandinOptions, RejectsWhatItDoesNotKnow) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"--port"},
                                             {"--port", "70000"},
                                             {"--port", "12x"},
                                             {"--delay-ms", "-1"},
                                             {"--captcha-delay-ms", "soon"},
                                             {"--captcha-code", "A B"},
                                             {"--stall=1"},
                                             {"--prefix"},
                                             {"--prefix", "apps"},
                                             {"--prefix", "/apps/"},
                                             {"--prefix", "/"},
                                             {"--prefix", "/a/../b"},
                                             {"--prefix", "/a b"},
                                             {"--prefix", "/a?b"},
                                             {"--layout"},
                                             {"--layout", "sideways"},
                                             {"--print-posts=yes"},
                                             {"--answer-fault", "slow"},
                                             {"--lookup-fault"},
                                             {"--form-target="},
                                             {"--wrong-captcha"},
                                             {"--wrong-captcha", "again"},
                                             {"--fault-for="},
                                             {"--answer-script", "window"},
                                             {"--lookup-script"},
                                             {"--faults-once=1"},
                                             {"--redirect-to"},
                                             {"--port="},
                                             {"--port", "+80"},
                                             {"--port", " 80"},
                                             {"--port", "99999999999999999999"},
                                             {"--delay-ms", "600001"},
                                             {"--one-form="},
                                             {"--page-size", "20000"},
                                             {"--page-size", "0x100"},
                                             {"--page-size", "100x"},
                                             {"--page-size", "100x1000001"},
                                             {"--moving"},
                                             {"--moving", "twice"},
                                             {"extra"}})
    EXPECT_NE(standin::ParseOptions(args).error, "") << args[0];
}

}  // namespace
