// HTTP(S) GET on libcurl's easy interface, pared down so that the request carries exactly the
// request line, Host, Accept and User-Agent, and nothing from the environment changes it.
#include "net/HttpGet.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "l10n/Translate.h"
#include "own/Handle.h"

namespace net {
namespace {

using Easy = own::Handle<CURL, curl_easy_cleanup>;
using List = own::Handle<curl_slist, curl_slist_free_all>;
using Url = own::Handle<CURLU, curl_url_cleanup>;
using CurlString = own::Handle<char, curl_free>;

// `reason` in the program's words ends with its full stop; the network library's own words
// come last, after a colon, as they are.
[[noreturn]] void Fail(const std::string& url, const std::string& reason) {
  throw Error(l10n::Format(_("The download of %s failed: %s"), {url, reason}));
}

// curl_global_init is not thread-safe and must run before any other curl call.
void InitCurlOnce() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (result != CURLE_OK)
    throw Error(
        l10n::Format(_("The network library could not start: %s"), {curl_easy_strerror(result)}));
}

// Host as the address names it: curl would drop an explicit default port (":80"), so the header
// is built here rather than left to curl.
std::string HostHeader(const std::string& url) {
  Url parsed(curl_url());
  if (!parsed) Fail(url, _("out of memory."));
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    Fail(url, _("the address is not a valid absolute http or https address."));
  char* raw = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK)
    Fail(url, _("the address names no scheme."));
  CurlString scheme(raw);
  if (strcasecmp(scheme.get(), "http") != 0 && strcasecmp(scheme.get(), "https") != 0)
    Fail(url, _("only http and https addresses are allowed."));
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK)
    Fail(url, _("the address names no host."));
  CurlString host(raw);
  // Credentials in the address would make curl add an Authorization header.
  if (curl_url_get(parsed.get(), CURLUPART_USER, &raw, 0) == CURLUE_OK) {
    CurlString user(raw);
    Fail(url, _("addresses with a user name are not allowed."));
  }
  std::string header = std::string("Host: ") + host.get();
  if (curl_url_get(parsed.get(), CURLUPART_PORT, &raw, 0) == CURLUE_OK) {
    CurlString port(raw);
    header += std::string(":") + port.get();
  }
  return header;
}

// curl drops a custom header whose value is blank; "Name;" is its spelling for an empty one.
std::string HeaderLine(const std::string& url, const char* name, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos)
    Fail(url, l10n::Format(_("the %s header contains a line break."), {name}));
  return value.empty() ? std::string(name) + ";" : std::string(name) + ": " + value;
}

struct Answer {
  std::string body;
  std::string statusLine;
  std::string location;
  bool hasLocation = false;
  bool tooLarge = false;
  bool refused = false;  // the status or a Location header already failed it
  CURL* curl = nullptr;
};

// C callbacks: no exception may cross them; returning a short count aborts the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<Answer*>(user);
  const size_t length = size * count;
  // The body of an answer that fails anyway is not worth reading.
  long status = 0;
  curl_easy_getinfo(answer->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299 || answer->hasLocation) {
    answer->refused = true;
    return 0;
  }
  // An answer without a declared length (or with a false one) is cut off here, before the
  // bytes past the limit are kept.
  if (length > kMaxBodyBytes - answer->body.size()) {
    answer->tooLarge = true;
    return 0;
  }
  try {
    answer->body.append(data, length);
    return length;
  } catch (...) {
    return 0;
  }
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<Answer*>(user);
  const size_t length = size * count;
  try {
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Each status line starts a new answer (an interim 1xx is followed by the real one).
    if (line.compare(0, 5, "HTTP/") == 0) {
      answer->statusLine = line;
      answer->hasLocation = false;
      answer->location.clear();
    } else if (strncasecmp(line.c_str(), "location:", 9) == 0) {
      const size_t start = line.find_first_not_of(" \t", 9);
      answer->hasLocation = true;
      answer->location = start == std::string::npos ? "" : line.substr(start);
    }
    return length;
  } catch (...) {
    return 0;
  }
}

std::string TooLarge() {
  return l10n::Format(_("the answer is larger than %s bytes"), {std::to_string(kMaxBodyBytes)});
}

// The program's words for the failure; empty where only the library's own say it.
std::string Describe(CURLcode code, long timeoutMs) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return _("the host name could not be found");
    case CURLE_COULDNT_CONNECT:
      return _("could not connect to the server");
    case CURLE_GOT_NOTHING:
      return _("the server closed the connection without answering");
    case CURLE_PARTIAL_FILE:
      return _("the answer was cut short before its end");
    case CURLE_FILESIZE_EXCEEDED:
      return TooLarge();
    case CURLE_OPERATION_TIMEDOUT:
      return l10n::Format(_("it did not finish within %s"), {l10n::Seconds(std::chrono::milliseconds(timeoutMs))});
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
      return _("the server's answer is not valid HTTP");
    case CURLE_PEER_FAILED_VERIFICATION:
      return _("the server's certificate was refused");
    case CURLE_SSL_CONNECT_ERROR:
      return _("the secure connection could not be set up");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return _("the connection broke");
    default:
      return {};
  }
}

template <typename T>
void Set(CURL* curl, CURLoption option, T value) {
  const CURLcode code = curl_easy_setopt(curl, option, value);
  if (code != CURLE_OK)
    throw Error(
        l10n::Format(_("The network library refused a setting: %s"), {curl_easy_strerror(code)}));
}

}  // namespace

std::string HttpGet(const std::string& url, const RequestHeaders& headers, long timeoutMs) {
  InitCurlOnce();
  if (timeoutMs <= 0) Fail(url, _("the time limit must be positive."));

  List list;
  for (const std::string& line : {HostHeader(url), HeaderLine(url, "Accept", headers.accept),
                                  HeaderLine(url, "User-Agent", headers.userAgent)}) {
    curl_slist* extended = curl_slist_append(list.get(), line.c_str());
    if (!extended) Fail(url, _("out of memory."));
    if (!list) list.reset(extended);  // later appends return the same head
  }

  // Declared before the handle, which points at them until it is cleaned up.
  Answer answer;
  char detail[CURL_ERROR_SIZE] = {};
  Easy easy(curl_easy_init());
  if (!easy) Fail(url, _("the network library could not start a transfer."));
  CURL* curl = easy.get();
  answer.curl = curl;
  Set(curl, CURLOPT_ERRORBUFFER, detail);
  Set(curl, CURLOPT_URL, url.c_str());
  Set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  Set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Over https the server's certificate and name are checked against the system's store
  // (curl's defaults, stated so that they stay).
  Set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  Set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  Set(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  Set(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // No cookie options are set, so curl's cookie engine stays off.
  // An empty proxy overrides http_proxy and friends from the environment.
  Set(curl, CURLOPT_PROXY, "");
  Set(curl, CURLOPT_NOPROXY, "*");
  // No SIGALRM for name lookups, no SIGPIPE games: signals do not mix with a threaded GUI program.
  Set(curl, CURLOPT_NOSIGNAL, 1L);
  Set(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // A declared length over the limit fails before any of the body is read.
  Set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  // Given as custom headers, these replace curl's own "Accept: */*" in place; the order of the
  // list is the order on the wire, after Host.
  Set(curl, CURLOPT_HTTPHEADER, list.get());
  Set(curl, CURLOPT_WRITEFUNCTION, OnBody);
  Set(curl, CURLOPT_WRITEDATA, &answer);
  Set(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  Set(curl, CURLOPT_HEADERDATA, &answer);

  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK && !answer.refused) {
    if (answer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) Fail(url, TooLarge() + ".");
    const std::string reason = Describe(code, timeoutMs);
    const std::string theirs = detail[0] != '\0' ? detail : curl_easy_strerror(code);
    Fail(url, reason.empty() ? theirs : reason + ": " + theirs);
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299)
    Fail(url, l10n::Format(_("the server answered with status %s (%s)."),
                           {std::to_string(status), answer.statusLine}));
  if (answer.hasLocation)
    Fail(url, l10n::Format(_("the server sent it elsewhere (Location: %s); redirections are not "
                             "followed."),
                           {answer.location}));
  return std::move(answer.body);
}

}  // namespace net
