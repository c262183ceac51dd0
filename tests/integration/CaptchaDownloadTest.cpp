// The hidden "Get kaptcha" command on a real, shown window, against raw HTTP servers on
// 127.0.0.1 that answer with exact bytes: what it shows, what it says, what it sends.
#include <gdkmm/display.h>
#include <gdkmm/window.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FixtureServer.h"
#include "LoopbackListener.h"
#include "Main.h"
#include "Pictures.h"
#include "RawHttpServer.h"
#include "TlsServer.h"
#include "XDisplay.h"
#include "jpeg/Jpeg.h"
#include "ui/MessageBox.h"
#include "ui/MessagePump.h"

namespace {

using namespace std::chrono_literals;
using testing_support::AsScreenPixels;
using testing_support::FixtureServer;
using testing_support::RawHttpServer;
using testing_support::ScreenPixels;

// A label longer than 63 characters: the resolver cannot even form a query for it, so the
// lookup fails on this machine without asking any name server.
const std::string kUnresolvableHost = std::string(64, 'x') + ".invalid";

constexpr int kBoxWidth = 204, kBoxHeight = 54;
// What Image1 shows before each click, so that any change to it is visible.
constexpr std::uint32_t kPreviousRgb = 0x3366CC;

// Smooth gradients (which JPEG keeps well) with the middle box-sized part inverted, so that
// an offset or a scaling of the middle shows at once.
jpeg::Picture Pattern(int width, int height, std::uint8_t blue) {
  jpeg::Picture picture{width, height, {}};
  const int left = (width - kBoxWidth) / 2, top = (height - kBoxHeight) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool middle = x >= left && x < left + kBoxWidth && y >= top && y < top + kBoxHeight;
      const int red = x * 255 / width, green = y * 255 / height;
      picture.rgb.push_back(static_cast<std::uint8_t>(middle ? 255 - red : red));
      picture.rgb.push_back(static_cast<std::uint8_t>(middle ? 255 - green : green));
      picture.rgb.push_back(blue);
    }
  return picture;
}

const std::string kCaptcha = jpeg::Encode(Pattern(kBoxWidth, kBoxHeight, 64), 90);

// The captcha cut short after half its bytes, its frame header declaring 10000 x 10000 pixels.
std::string TruncatedClaimingTenThousandSquare() {
  std::string bytes = kCaptcha.substr(0, kCaptcha.size() / 2);
  const std::size_t sof = bytes.find("\xFF\xC0");
  for (const std::size_t at : {sof + 5, sof + 7}) {
    bytes[at] = static_cast<char>(10000 >> 8);
    bytes[at + 1] = static_cast<char>(10000 & 0xFF);
  }
  return bytes;
}

// The same picture with two bytes in the middle of its scan data turned into an end marker:
// the headers and the length are intact, the scan stops short.
std::string Damaged(std::string bytes) {
  const std::size_t scan = bytes.find("\xFF\xDA");
  const std::size_t data =
      scan + 2 + (std::uint8_t(bytes[scan + 2]) << 8 | std::uint8_t(bytes[scan + 3]));
  const std::size_t middle = data + (bytes.size() - 2 - data) / 2;
  bytes.replace(middle, 2, "\xFF\xD9");
  return bytes;
}

std::string Http(const std::string& status, const std::string& extraHeaders,
                 const std::string& body) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         extraHeaders + "\r\n" + body;
}

// The head of a streamed 200 answer, whose body the server makes up as it goes.
std::string StreamHead(const std::string& lengthHeader) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n" + lengthHeader + "\r\n";
}

std::string BodyOf(const std::string& response) {
  const std::size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? "" : response.substr(end + 4);
}

// The decoder's own message for `bytes`; nothing when they decode.
std::optional<std::string> DecoderError(const std::string& bytes) {
  try {
    jpeg::Decode(bytes);
  } catch (const jpeg::Error& e) {
    return e.what();
  }
  return std::nullopt;
}

// Pictures are compared as 0xRRGGBB rows, the screen grab's own form.
ScreenPixels Crop(const jpeg::Picture& picture, int left, int top, int width, int height) {
  ScreenPixels pixels{width, height, {}};
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
      pixels.rgb.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  return pixels;
}

ScreenPixels Whole(const jpeg::Picture& picture) {
  return Crop(picture, 0, 0, picture.width, picture.height);
}

ScreenPixels Previous() {
  return {kBoxWidth, kBoxHeight,
          std::vector<std::uint32_t>(std::size_t{kBoxWidth} * kBoxHeight, kPreviousRgb)};
}

std::string Hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

::testing::AssertionResult Same(const ScreenPixels& actual, const ScreenPixels& expected) {
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << actual.width << " x " << actual.height << " instead of "
                                         << expected.width << " x " << expected.height;
  int differing = 0, first = -1;
  for (std::size_t i = 0; i < actual.rgb.size(); ++i)
    if (actual.rgb[i] != expected.rgb[i]) {
      if (first < 0) first = static_cast<int>(i);
      ++differing;
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << first % actual.width << ", "
         << first / actual.width << "): " << Hex(actual.rgb[first]) << " instead of "
         << Hex(expected.rgb[first]);
}

// One window for all tests: each starts from a known picture in Image1 and no messages.
class CaptchaDownload : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ui::SetMessageHook([](const ui::MessageRecord& m) { messages_.push_back(m); });
    site_ = std::make_unique<FixtureServer>();
    site_->Add("/agenticod.html", "<!DOCTYPE html><html><body>lookup</body></html>");
    Settings settings;
    settings.site = site_->Url("");
    form_ = std::make_unique<TMainForm>(settings);
    // Before the box's own handler, which ends the signal.
    form_->Image1.signal_draw().connect(
        [](const Cairo::RefPtr<Cairo::Context>&) {
          ++draws_;
          return false;
        },
        false);
    form_->show();
    // The workflow's captcha step writes Image1 too; these tests are about the download alone.
    form_->Timer2.SetEnabled(false);
    ui::PumpUntil([] { return draws_ > 0; }, 20s);
  }

  static void TearDownTestSuite() {
    form_.reset();
    site_.reset();
    ui::SetMessageHook({});
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(form_->get_mapped() && draws_ > 0) << "the window did not come up";
    ASSERT_EQ(form_->Image1.get_allocated_width(), kBoxWidth);
    ASSERT_EQ(form_->Image1.get_allocated_height(), kBoxHeight);
    ASSERT_TRUE(messages_.empty()) << messages_.front().text;
    form_->Image1.show();
    gfx::Bitmap previous(kBoxWidth, kBoxHeight);
    previous.Fill(0xCC6633);  // kPreviousRgb with red in the low byte
    form_->Image1.SetPicture(std::move(previous));
    form_->Image1.Repaint();
  }
  void TearDown() override { messages_.clear(); }

  static TMainForm& Form() { return *form_; }
  static std::string HostOf(const RawHttpServer& server) {
    return "127.0.0.1:" + std::to_string(server.Port());
  }

  // Points the command at `site` with the download limit `timeout` and clicks the hidden
  // button, as its signal would run it; then the window points where it did before.
  static void ClickFor(const std::string& site,
                       std::chrono::milliseconds timeout = Settings{}.downloadTimeout) {
    const Settings before = form_->GetSettings();
    form_->GetSettings().site = site;
    form_->GetSettings().downloadTimeout = timeout;
    form_->BitBtn1.clicked();
    form_->GetSettings() = before;
  }

  // What the display shows in Image1's area, once every drawing request sent so far is done.
  static ScreenPixels OnScreen() {
    int x = 0, y = 0, dx = 0, dy = 0;
    form_->get_window()->get_origin(x, y);
    form_->Image1.translate_coordinates(*form_, 0, 0, dx, dy);
    form_->get_display()->sync();
    testing_support::XDisplay display;
    return display.Grab(x + dx, y + dy, kBoxWidth, kBoxHeight);
  }

  static inline std::unique_ptr<FixtureServer> site_;
  static inline std::unique_ptr<TMainForm> form_;
  static inline std::vector<ui::MessageRecord> messages_;
  static inline int draws_ = 0;
};

enum class Target { kServer, kRefusedPort, kUnresolvableHost };
enum class Outcome { kShown, kNotFound, kDecoderError };

struct Case {
  const char* name;
  RawHttpServer::Behaviour behaviour;
  Outcome outcome;
  Target target = Target::kServer;
  const char* timeoutMs = nullptr;  // the download limit, where the default will not do
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CaptchaDownloadOutcome : public CaptchaDownload,
                               public ::testing::WithParamInterface<Case> {};

TEST_P(CaptchaDownloadOutcome, ShowsThePictureOrLeavesTheBoxAndSaysWhy) {
  const Case& c = GetParam();
  RawHttpServer server;
  ASSERT_TRUE(server.Start(c.behaviour));
  const testing_support::RefusedPort refusing;
  std::string host = HostOf(server);
  if (c.target == Target::kRefusedPort) host = "127.0.0.1:" + std::to_string(refusing.Port());
  if (c.target == Target::kUnresolvableHost) host = kUnresolvableHost;
  const auto started = std::chrono::steady_clock::now();
  if (c.timeoutMs)
    ClickFor("http://" + host, std::chrono::milliseconds(std::atoi(c.timeoutMs)));
  else
    ClickFor("http://" + host);
  // A download that runs out of time does so by its own limit, not by another one.
  if (c.timeoutMs) {
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(std::atoi(c.timeoutMs)) + 1500ms);
  }

  const std::string body = BodyOf(c.behaviour.response);
  ScreenPixels expected = Previous();
  switch (c.outcome) {
    case Outcome::kShown:
      EXPECT_TRUE(messages_.empty()) << messages_.front().text;
      expected = Whole(jpeg::Decode(body));
      break;
    case Outcome::kNotFound:
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].caption, "Tarvendo");
      EXPECT_EQ(messages_[0].text, "Image was not found");
      EXPECT_EQ(messages_[0].icon, ui::Icon::None);
      break;
    case Outcome::kDecoderError: {
      const std::optional<std::string> error = DecoderError(body);
      ASSERT_TRUE(error) << "the body decodes";
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].caption, "Tarvendo");
      EXPECT_EQ(messages_[0].text, *error);
      EXPECT_EQ(messages_[0].icon, ui::Icon::Error);
      break;
    }
  }
  EXPECT_TRUE(Same(AsScreenPixels(Form().Image1.Picture()), expected));
  // Repainted before the click returned, or not touched at all.
  EXPECT_TRUE(Same(OnScreen(), expected));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CaptchaDownloadOutcome,
    ::testing::Values(
        Case{"Ok", RawHttpServer::Answer(Http("200 OK", "", kCaptcha)), Outcome::kShown},
        Case{"NotFound", RawHttpServer::Answer(Http("404 Not Found", "", "not found")),
             Outcome::kNotFound},
        Case{"Redirect",
             RawHttpServer::Answer(Http("302 Found", "Location: http://127.0.0.1/other.jpg\r\n",
                                        kCaptcha)),
             Outcome::kNotFound},
        Case{"OkWithLocation",
             RawHttpServer::Answer(Http("200 OK", "Location: /other.jpg\r\n", kCaptcha)),
             Outcome::kNotFound},
        Case{"NotModified", RawHttpServer::Answer("HTTP/1.1 304 Not Modified\r\n\r\n"),
             Outcome::kNotFound},
        Case{"ServerError", RawHttpServer::Answer(Http("500 Internal Server Error", "", "oops")),
             Outcome::kNotFound},
        Case{"Html",
             RawHttpServer::Answer(Http("200 OK", "",
                                        "<!DOCTYPE html><html><body>No captcha</body></html>")),
             Outcome::kDecoderError},
        Case{"EmptyBody", RawHttpServer::Answer(Http("200 OK", "", "")), Outcome::kDecoderError},
        Case{"TruncatedBody",
             RawHttpServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: " +
                                   std::to_string(kCaptcha.size()) + "\r\n\r\n" +
                                   kCaptcha.substr(0, kCaptcha.size() / 2)),
             Outcome::kNotFound},
        Case{"DamagedPicture", RawHttpServer::Answer(Http("200 OK", "", Damaged(kCaptcha))),
             Outcome::kDecoderError},
        // Refused from its header, before the decoder takes memory for its pixels.
        Case{"TruncatedClaimingTenThousandSquare",
             RawHttpServer::Answer(Http("200 OK", "", TruncatedClaimingTenThousandSquare())),
             Outcome::kDecoderError},
        Case{"MalformedStatusLine",
             RawHttpServer::Answer("HTTP/1.1 OK\r\nContent-Length: " +
                                   std::to_string(kCaptcha.size()) + "\r\n\r\n" + kCaptcha),
             Outcome::kNotFound},
        Case{"ConnectionRefused", RawHttpServer::CloseWithoutAnswer(), Outcome::kNotFound,
             Target::kRefusedPort},
        Case{"UnresolvableHost", RawHttpServer::CloseWithoutAnswer(), Outcome::kNotFound,
             Target::kUnresolvableHost},
        Case{"TooSlow", RawHttpServer::Stall(60s), Outcome::kNotFound, Target::kServer, "300"},
        // Bodies over 1 MB are failed requests, whether declared or only streamed.
        Case{"Declares2GB",
             RawHttpServer::Stream(StreamHead("Content-Length: 2147483648\r\n"),
                                   RawHttpServer::kEndless),
             Outcome::kNotFound},
        Case{"EndlessBody", RawHttpServer::Stream(StreamHead(""), RawHttpServer::kEndless),
             Outcome::kNotFound},
        Case{"OneMegabytePlusOneByte",
             RawHttpServer::Stream(StreamHead("Content-Length: 1048577\r\n"), 1048577),
             Outcome::kNotFound}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST_F(CaptchaDownload, SendsOnlyTheRequestLineHostAcceptAndUserAgent) {
  // The site may sit under a path prefix; the picture is found below it.
  for (const std::string prefix : {"", "/apps"}) {
    SCOPED_TRACE(prefix);
    RawHttpServer server;
    ASSERT_TRUE(server.Start(RawHttpServer::Answer(Http("200 OK", "", kCaptcha))));
    ClickFor("http://" + HostOf(server) + prefix);
    EXPECT_EQ(server.LastRequest(),
              "GET " + prefix + "/kaptcha.jpg HTTP/1.1\r\nHost: " + HostOf(server) +
                  "\r\nAccept: text/html, */*\r\n"
                  "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n\r\n");
    EXPECT_TRUE(messages_.empty()) << messages_.front().text;
  }
}

// Over https the server's certificate is checked against the system's store: one that no
// trusted authority signed fails the download like any other failure.
TEST_F(CaptchaDownload, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
  testing_support::TlsServer server(kCaptcha);
  try {
    net::HttpGet(server.Origin() + "/kaptcha.jpg", Form().IdHTTP1, 5000);
    ADD_FAILURE() << "the download succeeded";
  } catch (const net::Error& error) {
    EXPECT_NE(std::string(error.what()).find("certificate was refused"), std::string::npos)
        << error.what();
  }
  ClickFor(server.Origin());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Image was not found");
  EXPECT_TRUE(Same(AsScreenPixels(Form().Image1.Picture()), Previous()));
}

TEST_F(CaptchaDownload, ShowsTheMiddleOfALargerPictureUnscaled) {
  const std::string bytes = jpeg::Encode(Pattern(400, 200, 192), 90);
  const jpeg::Picture decoded = jpeg::Decode(bytes);
  RawHttpServer server;
  ASSERT_TRUE(server.Start(RawHttpServer::Answer(Http("200 OK", "", bytes))));
  ASSERT_TRUE(Same(OnScreen(), Previous()));

  ClickFor("http://" + HostOf(server));
  // Centred: (400 - 204) / 2 = 98 and (200 - 54) / 2 = 73 pixels are cut on each side.
  EXPECT_TRUE(Same(OnScreen(), Crop(decoded, 98, 73, kBoxWidth, kBoxHeight)));
  // The box keeps the whole picture; only the drawing is cut.
  EXPECT_TRUE(Same(AsScreenPixels(Form().Image1.Picture()), Whole(decoded)));
  EXPECT_TRUE(messages_.empty()) << messages_.front().text;
}

TEST_F(CaptchaDownload, ASecondDownloadReplacesTheFirst) {
  const std::string second = jpeg::Encode(Pattern(kBoxWidth, kBoxHeight, 224), 90);
  ASSERT_FALSE(Same(Whole(jpeg::Decode(kCaptcha)), Whole(jpeg::Decode(second))));
  RawHttpServer first, next;
  ASSERT_TRUE(first.Start(RawHttpServer::Answer(Http("200 OK", "", kCaptcha))));
  ASSERT_TRUE(next.Start(RawHttpServer::Answer(Http("200 OK", "", second))));

  ClickFor("http://" + HostOf(first));
  EXPECT_TRUE(Same(AsScreenPixels(Form().Image1.Picture()), Whole(jpeg::Decode(kCaptcha))));
  ClickFor("http://" + HostOf(next));
  EXPECT_TRUE(Same(AsScreenPixels(Form().Image1.Picture()), Whole(jpeg::Decode(second))));
  EXPECT_TRUE(Same(OnScreen(), Whole(jpeg::Decode(second))));
  EXPECT_TRUE(messages_.empty()) << messages_.front().text;
}

TEST_F(CaptchaDownload, AHiddenBoxTakesThePictureAndShowsItWhenShownAgain) {
  RawHttpServer server;
  ASSERT_TRUE(server.Start(RawHttpServer::Answer(Http("200 OK", "", kCaptcha))));
  const ScreenPixels picture = Whole(jpeg::Decode(kCaptcha));
  Form().Image1.hide();

  ClickFor("http://" + HostOf(server));
  EXPECT_TRUE(messages_.empty()) << messages_.front().text;
  EXPECT_TRUE(Same(AsScreenPixels(Form().Image1.Picture()), picture));
  EXPECT_FALSE(Same(OnScreen(), picture));

  const int drawn = draws_;
  Form().Image1.show();
  ASSERT_TRUE(ui::PumpUntil([&] { return draws_ > drawn; }, 10s));
  EXPECT_TRUE(Same(OnScreen(), picture));
}

}  // namespace
