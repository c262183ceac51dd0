// The one direct download of the program: a plain HTTP/1.1 GET, never the browser's traffic.
#pragma once

#include <stdexcept>
#include <string>

namespace net {

// Any outcome other than a 2xx answer without a Location header.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RequestHeaders {
  std::string accept;
  std::string userAgent;
};

// GETs an absolute http or https address and returns the body; throws net::Error on any failure,
// including a time limit (milliseconds, for the whole transfer) that runs out.
std::string HttpGet(const std::string& url, const RequestHeaders& headers, long timeoutMs);

}  // namespace net
