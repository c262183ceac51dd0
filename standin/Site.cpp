#include "Site.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "CaptchaPicture.h"
#include "Companies.h"
#include "FiscalCode.h"
#include "Pages.h"
#include "Scripts.h"

namespace standin {
namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";

std::string_view Trim(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which a plain char above 127
  // can have.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Given both ends, std::equal also compares the lengths, so "abc" does not match "ABCD".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string Field(const std::map<std::string, std::string>& fields, const std::string& name) {
  const auto it = fields.find(name);
  return it == fields.end() ? std::string() : it->second;
}

Response Html(std::string body, int status = 200) {
  Response response;
  response.status = status;
  response.contentType = kHtml;
  response.body = std::move(body);
  return response;
}

// `page` and then 1 GiB of text, gzip-compressed. After a full flush the compressor starts
// afresh, so one MiB of text compressed after one is the same bytes each time, and the bomb is
// made by repeating them rather than by compressing the whole.
std::string GzipBomb(const std::string& page) {
  constexpr std::size_t kChunk = 1 << 20;
  constexpr int kChunks = 1024;
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  const auto compress = [&](const std::string& in, int flush) {
    std::string out(deflateBound(&stream, in.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
    return out;
  };
  const std::string text(kChunk, 'a');
  // The gzip header: deflate, no name, no time, from a Unix system.
  std::string bomb("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  const std::string head = page + "<p>";
  bomb += compress(head, Z_FULL_FLUSH);
  const std::string chunk = compress(text, Z_FULL_FLUSH);
  for (int i = 0; i < kChunks; ++i) bomb += chunk;
  bomb += compress({}, Z_FINISH);
  deflateEnd(&stream);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
  const uLong chunkCrc =
      crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  for (int i = 0; i < kChunks; ++i) crc = crc32_combine(crc, chunkCrc, kChunk);
  const std::uint64_t size = head.size() + std::uint64_t{kChunk} * kChunks;
  for (const std::uint32_t word :
       {static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(size)})
    for (int shift = 0; shift < 32; shift += 8) bomb += static_cast<char>((word >> shift) & 0xFF);
  return bomb;
}

// The answer as the fault makes it; a redirect goes to `redirectTo`.
Response WithFault(Response response, Fault fault, const std::string& redirectTo) {
  switch (fault) {
    case Fault::None:
      break;
    case Fault::NoContent:
      response.status = 204;
      response.contentType.clear();
      response.body.clear();
      break;
    case Fault::Attachment:
      response.headers.emplace_back("Content-Disposition", "attachment; filename=\"pagina.html\"");
      break;
    case Fault::Stall:
      response.stall = true;
      break;
    case Fault::Cut:
      response.cut = true;
      break;
    case Fault::Auth:
      response.status = 401;
      response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Portalul fiscal\"");
      response.body = "<!DOCTYPE html><html><body><p>Autentificare necesara.</p></body></html>";
      break;
    case Fault::Redirect:
      response.status = 302;
      response.headers.emplace_back("Location", redirectTo);
      response.body.clear();
      break;
    case Fault::Error:
      response.status = 500;
      response.body = ErrorPage(500, "Eroare internă a serverului.");
      break;
    case Fault::Unavailable:
      response.status = 503;
      response.headers.emplace_back("Retry-After", "120");
      response.body = ErrorPage(503, "Serviciul este temporar indisponibil.");
      break;
    case Fault::Empty:
      response.body.clear();
      break;
    case Fault::GzipBomb:
      response.headers.emplace_back("Content-Encoding", "gzip");
      response.body = GzipBomb(response.body);
      break;
  }
  return response;
}

// "{port}" in `address` becomes the port the request came to.
std::string AtPort(std::string address, int port) {
  const std::string placeholder = "{port}";
  for (std::size_t at = address.find(placeholder); at != std::string::npos;
       at = address.find(placeholder, at))
    address.replace(at, placeholder.size(), std::to_string(port));
  return address;
}

}  // namespace

Site::Site(Options options) : options_(std::move(options)), random_(std::random_device{}()) {}

// The path below the site's prefix, without a path parameter (";jsessionid=...") on its last
// segment, as servlet containers read it; empty when the path lies outside the prefix.
std::string Site::LocalPath(const std::string& path) const {
  const std::string& prefix = options_.prefix;
  // The slash check keeps a prefix "/portal" from accepting "/portalul/x". With an empty prefix
  // any path that starts with '/' passes and stays whole.
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
      path[prefix.size()] != '/')
    return {};
  std::string local = path.substr(prefix.size());
  // The search starts at the last slash, so "/kaptcha.jpg;jsessionid=AB" becomes "/kaptcha.jpg",
  // while a ';' in an earlier segment stays.
  const std::size_t parameter = local.find(';', local.rfind('/'));
  if (parameter != std::string::npos) local.erase(parameter);
  return local;
}

Response Site::Answer(const Request& request) {
  const bool get = request.method == "GET" || request.method == "HEAD";
  const std::string page = Field(request.query, "pagina");
  const std::string path = LocalPath(request.path);
  if (path == kLookupPath && get && page == kLookupPage) return Lookup(request);
  // Asked for again (a refresh of the answer, a reload), the answer's address is answered as a
  // submission without fields.
  if (path == kLookupPath && (request.method == "POST" || get) && page == kAnswerPage)
    return Result(request);
  if (path == kCaptchaPath && get) return Captcha(request);
  if (path == kStallPath && get && options_.stall) {
    Response response;
    response.stall = true;
    return response;
  }
  return Html(NotFoundPage(request.path, options_.prefix), 404);
}

// Returns the id of a session that exists afterwards. For a new one the cookie is added to
// `response`, so the caller has to send those headers on.
std::string Site::EnsureSession(const Request& request, Response& response) {
  std::string id = CookieValue(request.cookieHeader, kSessionCookie);
  // An id the table does not hold, such as one already dropped for capacity, is not taken over;
  // the client gets a fresh one.
  if (!id.empty() && sessions_.Contains(id)) return id;
  constexpr std::string_view kHex = "0123456789ABCDEF";
  id.clear();
  for (int i = 0; i < 32; ++i) id += kHex[random_() % kHex.size()];
  // A fixed code is known before any picture is fetched, so a client may skip the picture.
  sessions_.Create(id, options_.captchaCode);
  const std::string cookiePath = options_.prefix.empty() ? "/" : options_.prefix;
  response.headers.emplace_back(
      "Set-Cookie", std::string(kSessionCookie) + "=" + id + "; Path=" + cookiePath + "; HttpOnly");
  return id;
}

std::string Site::RandomCode() {
  // Letters and digits that cannot be mistaken for one another.
  constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  // Five or six characters.
  const std::size_t length = 5 + random_() % 2;
  std::string code;
  for (std::size_t i = 0; i < length; ++i) code += kAlphabet[random_() % kAlphabet.size()];
  return code;
}

Response Site::Lookup(const Request& request, const std::string& notice) {
  Response response;
  const std::string id = EnsureSession(request, response);
  // The moved layout also names the session in the picture's address, as some sites do.
  Response page =
      Html(Moving(Resized(LookupPage({.searchForm = !options_.oneForm,
                                      .captcha = options_.captcha,
                                      .moved = options_.moved,
                                      .prefix = options_.prefix,
                                      .session = options_.moved ? id : std::string(),
                                      .formTarget = options_.formTarget,
                                      .notice = notice,
                                      .formAction = AtPort(options_.formAction, request.localPort),
                                      .codField = options_.codField}),
                          options_.pageWidth, options_.pageHeight),
                  options_.motion));
  page.headers = std::move(response.headers);
  page.restAfterMs = options_.lookupDelayMs;
  if (!Spoiled(true)) return page;
  page.body = WithScript(std::move(page.body), options_.lookupScript);
  page.body = MovingOn(std::move(page.body), AtPort(options_.lookupMovesTo, request.localPort),
                       options_.movesAfterMs);
  return WithFault(std::move(page), options_.lookupFault, options_.redirectTo);
}

// Says whether this page gets the script and the fault, and counts it, so it must be called once
// for each page served. The counter stops at 2, which is enough to tell the first page from later
// ones: with faultsOnce the calls return true, false, false and so on.
bool Site::Spoiled(bool lookup) {
  int& served = lookup ? lookupsServed_ : answersServed_;
  if (served < 2) ++served;
  return !options_.faultsOnce || served == 1;
}

Response Site::Captcha(const Request& request) {
  Response response;
  const std::string id = EnsureSession(request, response);
  // Without a fixed code every fetch draws a new one, and the picture shown before it stops being
  // valid.
  std::string code = options_.captchaCode.empty() ? RandomCode() : options_.captchaCode;
  response.contentType = "image/jpeg";
  response.body = CaptchaJpeg(code);
  // A cached picture would show a code that the session no longer expects.
  response.headers.emplace_back("Cache-Control", "no-store");
  response.restAfterMs = options_.captchaDelayMs;
  // SetCode ignores unknown ids, so it relies on EnsureSession above. It comes last because it
  // moves the code away, which the picture still needed.
  sessions_.SetCode(id, std::move(code));
  return response;
}

Response Site::Result(const Request& request) {
  Response answer = AnswerPage(request);
  answer.body = Resized(std::move(answer.body), options_.pageWidth, options_.pageHeight);
  if (options_.answerMark) answer.body = Marked(std::move(answer.body));
  // One code of a list fails while the others are answered.
  if (!options_.faultFor.empty() && Trim(Field(request.form, "cod")) != options_.faultFor)
    return answer;
  if (!Spoiled(false)) return answer;
  answer.body = WithScript(std::move(answer.body), options_.answerScript);
  answer.body = MovingOn(std::move(answer.body), AtPort(options_.answerMovesTo, request.localPort),
                         options_.movesAfterMs);
  return WithFault(std::move(answer), options_.answerFault, options_.redirectTo);
}

Response Site::AnswerPage(const Request& request) {
  const bool stall = options_.stall;
  if (options_.captcha) {
    // No cookie, an unknown session or no picture shown yet: nothing to compare with.
    const auto expected = sessions_.Code(CookieValue(request.cookieHeader, kSessionCookie));
    const std::string typed = Field(request.form, "captcha");
    // An empty expected code means that the session began without a fixed code and no picture has
    // followed. Without that test, an empty captcha field would match it. Case and outer spaces
    // are forgiven: " ab3k7 " passes for "AB3K7".
    if (!expected || expected->empty() || !EqualsIgnoringCase(Trim(typed), *expected)) {
      // As many sites do: the search form again, with a new picture.
      if (options_.wrongCaptchaForm) return Lookup(request, "Codul de validare nu este corect.");
      return Html(WrongCaptchaPage(stall, options_.prefix));
    }
  }
  const std::string entered = Field(request.form, "cod");
  const std::string code(Trim(entered));
  // Validity is tested before the search, so a malformed code and a well-formed one that belongs
  // to no known company get different pages.
  if (!IsValidFiscalCode(code)) return Html(InvalidCodePage(code, stall, options_.prefix));
  const Company* company = FindCompany(code);
  if (company == nullptr) return Html(UnknownCompanyPage(code, stall, options_.prefix));
  return Html(CompanyPage(*company, stall, options_.prefix));
}

}  // namespace standin
