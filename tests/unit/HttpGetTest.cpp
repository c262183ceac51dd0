// net::HttpGet against a real socket server on 127.0.0.1 that answers with exact bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>

#include "LoopbackListener.h"
#include "RawHttpServer.h"
#include "net/HttpGet.h"

namespace {

// A label longer than 63 characters: the resolver cannot even form a query for it, so the
// lookup fails on this machine without asking any name server.
const std::string kUnresolvableUrl = "http://" + std::string(64, 'x') + ".invalid/kaptcha.jpg";

using namespace std::chrono_literals;
using testing_support::RawHttpServer;

const net::RequestHeaders kHeaders{"image/avif,image/webp,*/*",
                                   "Mozilla/5.0 (X11; Linux x86_64) Pelvorik/1.0"};

// Binary, with NULs, so a C-string slip anywhere would shorten it.
constexpr char kPictureBytes[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\xFF\xD9";
const std::string kPicture(kPictureBytes, sizeof kPictureBytes - 1);

// Status line and headers of a streamed 200 answer; without a length the body ends when the
// connection does.
std::string StreamHead(const std::string& contentLength) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n" +
         (contentLength.empty() ? "" : "Content-Length: " + contentLength + "\r\n") + "\r\n";
}

constexpr std::int64_t kLimit = static_cast<std::int64_t>(net::kMaxBodyBytes);

std::string Ok(const std::string& extraHeaders, const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

enum class Target { kServer, kRefusedPort, kUnresolvableHost };

struct Case {
  const char* name;
  RawHttpServer::Behaviour behaviour;
  Target target = Target::kServer;
  long timeoutMs = 5000;
  const char* errorFragment = nullptr;  // nullptr: the download must succeed with kPicture
  long boundMs = 0;  // how soon the error must come; 0: within the limit and a margin
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HttpGetOutcome : public ::testing::TestWithParam<Case> {};

TEST_P(HttpGetOutcome, ReturnsTheBodyOnlyForAPlain2xx) {
  const Case& c = GetParam();
  RawHttpServer server;
  ASSERT_TRUE(server.Start(c.behaviour));
  const testing_support::RefusedPort refusing;
  std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/kaptcha.jpg";
  if (c.target == Target::kRefusedPort)
    url = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/kaptcha.jpg";
  if (c.target == Target::kUnresolvableHost) url = kUnresolvableUrl;

  const auto started = std::chrono::steady_clock::now();
  if (!c.errorFragment) {
    EXPECT_EQ(net::HttpGet(url, kHeaders, c.timeoutMs), kPicture);
    return;
  }
  try {
    net::HttpGet(url, kHeaders, c.timeoutMs);
    ADD_FAILURE() << "no error";
  } catch (const net::Error& e) {
    EXPECT_NE(std::string(e.what()).find("The download of " + url + " failed: "), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find(c.errorFragment), std::string::npos) << e.what();
  }
  // The limit bounds the whole call, not just one phase of it.
  EXPECT_LT(std::chrono::steady_clock::now() - started,
            c.boundMs ? std::chrono::milliseconds(c.boundMs)
                      : std::chrono::milliseconds(c.timeoutMs) + 2s);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpGetOutcome,
    ::testing::Values(
        Case{"Ok", RawHttpServer::Answer(Ok("", kPicture))},
        Case{"NotFound",
             RawHttpServer::Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"),
             Target::kServer, 5000, "status 404 (HTTP/1.1 404 Not Found)"},
        Case{"Redirect",
             RawHttpServer::Answer("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/other.jpg\r\n"
                                   "Content-Length: 0\r\n\r\n"),
             Target::kServer, 5000, "status 302"},
        Case{"OkWithLocation", RawHttpServer::Answer(Ok("Location: /other.jpg\r\n", kPicture)),
             Target::kServer, 5000, "(Location: /other.jpg)"},
        Case{"NotModified", RawHttpServer::Answer("HTTP/1.1 304 Not Modified\r\n\r\n"),
             Target::kServer, 5000, "status 304"},
        Case{"ServerError",
             RawHttpServer::Answer(
                 "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops"),
             Target::kServer, 5000, "status 500"},
        // curl treats any 1xx as interim and waits for the final answer that never comes.
        Case{"OnlyInformational", RawHttpServer::Answer("HTTP/1.1 100 Continue\r\n\r\n"),
             Target::kServer, 5000, "without answering"},
        Case{"MalformedStatusLine",
             RawHttpServer::Answer("HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n"), Target::kServer,
             5000, "not valid HTTP"},
        Case{"NoStatusLine", RawHttpServer::Answer("JFIF garbage\r\n\r\n"), Target::kServer, 5000,
             "not valid HTTP"},
        Case{"ClosedWithoutAnswer", RawHttpServer::CloseWithoutAnswer(), Target::kServer, 5000,
             "closed the connection without answering"},
        Case{"TruncatedBody",
             RawHttpServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"),
             Target::kServer, 5000, "cut short"},
        Case{"ConnectionRefused", RawHttpServer::CloseWithoutAnswer(), Target::kRefusedPort, 5000,
             "could not connect"},
        Case{"UnresolvableHost", RawHttpServer::CloseWithoutAnswer(), Target::kUnresolvableHost,
             5000, "host name could not be found"},
        Case{"TooSlow", RawHttpServer::Stall(3s), Target::kServer, 300, "within 0.3 seconds: "},
        // Refused from the header, before any of the body is read.
        Case{"Declares2GB",
             RawHttpServer::Stream(StreamHead("2147483648"), RawHttpServer::kEndless),
             Target::kServer, 5000, "larger than 1048576 bytes"},
        // Refused as the header comes, not when the limit runs out for a body that never does.
        Case{"Declares2GBThenStalls", RawHttpServer::Stall(60s, StreamHead("2147483648")),
             Target::kServer, 20000, "larger than 1048576 bytes", 2000},
        Case{"EndlessBody", RawHttpServer::Stream(StreamHead(""), RawHttpServer::kEndless),
             Target::kServer, 5000, "larger than 1048576 bytes"},
        Case{"OneMegabytePlusOneByte",
             RawHttpServer::Stream(StreamHead(std::to_string(kLimit + 1)), kLimit + 1),
             Target::kServer, 5000, "larger than 1048576 bytes"},
        // A failed status ends the transfer at the first byte of its body, however long.
        Case{"NotFoundEndless",
             RawHttpServer::Stream("HTTP/1.1 404 Not Found\r\n\r\n", RawHttpServer::kEndless),
             Target::kServer, 5000, "status 404 (HTTP/1.1 404 Not Found)"},
        Case{"OneMegabytePlusOneByteUndeclared", RawHttpServer::Stream(StreamHead(""), kLimit + 1),
             Target::kServer, 5000, "larger than 1048576 bytes"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(HttpGetBody, OfExactlyTheLimitIsTakenWholeDeclaredOrNot) {
  for (const std::string& length : {std::to_string(kLimit), std::string()}) {
    SCOPED_TRACE("Content-Length: " + length);
    RawHttpServer server;
    ASSERT_TRUE(server.Start(RawHttpServer::Stream(StreamHead(length), kLimit)));
    const std::string body = net::HttpGet(
        "http://127.0.0.1:" + std::to_string(server.Port()) + "/kaptcha.jpg", kHeaders, 5000);
    EXPECT_EQ(body, std::string(net::kMaxBodyBytes, 'x'));
  }
}

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::stol(line.substr(key.size() + 1));
  return -1;
}

TEST(HttpGetBody, AnEndlessAnswerRaisesPeakMemoryByLessThan10MB) {
  RawHttpServer server;
  ASSERT_TRUE(server.Start(RawHttpServer::Stream(StreamHead(""), RawHttpServer::kEndless)));
  // Writing 5 resets the peak to the present size, so the peak below is this download's.
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
  }
  const long before = StatusKb("VmRSS");
  ASSERT_GT(before, 0);
  EXPECT_THROW(net::HttpGet("http://127.0.0.1:" + std::to_string(server.Port()) + "/kaptcha.jpg",
                            kHeaders, 10000),
               net::Error);
  const long raised = StatusKb("VmHWM") - before;
  std::cout << "peak memory raised by " << raised << " kB\n";
  EXPECT_LT(raised, 10 * 1024);
}

// Sets an environment variable for the lifetime of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

TEST(HttpGetRequest, IsExactlyTheRequestLineHostAcceptAndUserAgentEvenWithAProxyInTheEnvironment) {
  RawHttpServer server;
  ASSERT_TRUE(server.Start(RawHttpServer::Answer(Ok("", kPicture))));
  // A proxy that would refuse: the request must go straight to the server regardless.
  const testing_support::RefusedPort refusing;
  const std::string proxy = "http://127.0.0.1:" + std::to_string(refusing.Port());
  ScopedEnv httpProxy("http_proxy", proxy), allProxy("ALL_PROXY", proxy);

  const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(net::HttpGet("http://" + hostPort + "/kaptcha.jpg", kHeaders, 5000), kPicture);
  EXPECT_EQ(server.LastRequest(),
            "GET /kaptcha.jpg HTTP/1.1\r\n"
            "Host: " +
                hostPort +
                "\r\n"
                "Accept: image/avif,image/webp,*/*\r\n"
                "User-Agent: Mozilla/5.0 (X11; Linux x86_64) Pelvorik/1.0\r\n"
                "\r\n");
}

// Needs the default port, hence binding port 80 on the loopback; skipped where that is taken.
TEST(HttpGetRequest, HostCarriesThePortOnlyWhenTheAddressNamesOne) {
  RawHttpServer server;
  if (!server.Start(RawHttpServer::Answer(Ok("", kPicture)), 80))
    GTEST_SKIP() << "port 80 on 127.0.0.1 is not available";
  for (const auto& [url, host] : {std::pair{"http://127.0.0.1/kaptcha.jpg", "127.0.0.1"},
                                  std::pair{"http://127.0.0.1:80/kaptcha.jpg", "127.0.0.1:80"}}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(net::HttpGet(url, kHeaders, 5000), kPicture);
    EXPECT_NE(server.LastRequest().find(std::string("\r\nHost: ") + host + "\r\n"),
              std::string::npos)
        << server.LastRequest();
  }
}

}  // namespace
