// The one direct download of the program: a plain HTTP/1.1 GET, never the browser's traffic.
#pragma once

#include <cstddef>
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

// The largest body taken; a longer answer is a failed request, refused as soon as it shows:
// from its declared length before any of the body is read, else once that much has arrived.
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

// GETs an absolute http or https address and returns the body; throws net::Error on any failure,
// including a time limit (milliseconds, for the whole transfer) that runs out and a body
// longer than kMaxBodyBytes.
std::string HttpGet(const std::string& url, const RequestHeaders& headers, long timeoutMs);

}  // namespace net
