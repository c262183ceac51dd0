// What the stand-in site answers to each request, apart from any HTTP library, so that its
// behaviour can be tested without a socket.
#pragma once

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Options.h"
#include "Sessions.h"

namespace standin {

constexpr std::string_view kSessionCookie = "JSESSIONID";

struct Request {
  std::string method;  // "GET", "POST"...
  std::string path;
  std::map<std::string, std::string> query;  // decoded
  std::map<std::string, std::string> form;   // decoded form body (POST)
  std::string cookieHeader;
  int localPort = 0;  // the port the request came to
};

struct Response {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool stall = false;   // never answer
  bool cut = false;     // close the connection halfway through the body
  int restAfterMs = 0;  // > 0: send half the body, the rest this much later
};

class Site {
 public:
  explicit Site(Options options);
  Response Answer(const Request& request);

 private:
  // The request's session, created (with a cookie on the response) when it has none the site
  // knows.
  std::string EnsureSession(const Request& request, Response& response);
  std::string RandomCode();
  std::string LocalPath(const std::string& path) const;
  // The lookup page, with `notice` above its form when not empty.
  Response Lookup(const Request& request, const std::string& notice = {});
  Response Captcha(const Request& request);
  Response Result(const Request& request);
  Response AnswerPage(const Request& request);

  // Counts an answer of its kind; whether the options' fault and script apply to it (always,
  // or only to the first of its kind).
  bool Spoiled(bool lookup);

  Options options_;
  Sessions sessions_;
  int lookupsServed_ = 0, answersServed_ = 0;
  std::mt19937_64 random_;
};

}  // namespace standin
