// Runs the built stand-in program and talks HTTP to it over a real socket.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "Spawn.h"

extern char** environ;

namespace {

// The stand-in as a child process, ended by its own PID when the test is done.
class StandinProcess {
 public:
  explicit StandinProcess(const std::string& captchaCode, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--port", "0", "--captcha-code", captchaCode};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
    pid_ = testing_support::Spawn(STANDIN_PATH, args, env, out_);
  }
  ~StandinProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // The first line of the child's stdout, without its newline; "" after 10 s without one.
  std::string FirstLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out_ >= 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }

  // Ends the child and returns its exit status as waitpid reports it.
  int Stop() {
    int status = -1;
    if (pid_ > 0 && kill(pid_, SIGTERM) == 0 && waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

struct HttpAnswer {
  std::string head;  // status line and headers
  std::string body;
};

// One request on its own connection; the answer is read until the server closes it.
HttpAnswer Exchange(int port, const std::string& request) {
  HttpAnswer answer;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return answer;
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string raw;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) raw.append(buffer, n);
  }
  close(fd);
  const auto split = raw.find("\r\n\r\n");
  answer.head = raw.substr(0, split);
  if (split != std::string::npos) answer.body = raw.substr(split + 4);
  return answer;
}

std::string PostForm(const std::string& cookie, const std::string& form) {
  return "POST /agenticod.html?pagina=rezultat HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Connection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Cookie: " +
         cookie + "\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form;
}

TEST(StandinServer, ServesTheLookupOverASocket) {
  StandinProcess standin("AB12C");
  const std::string line = standin.FirstLine();
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_TRUE(line.starts_with(prefix)) << line;
  const int port = std::stoi(line.substr(prefix.size()));
  ASSERT_GT(port, 0);

  const HttpAnswer lookup =
      Exchange(port,
               "GET /agenticod.html?pagina=domenii HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Connection: close\r\n\r\n");
  EXPECT_TRUE(lookup.head.starts_with("HTTP/1.1 200")) << lookup.head;
  EXPECT_NE(lookup.head.find("text/html; charset=utf-8"), std::string::npos);
  EXPECT_NE(lookup.body.find("codfiscalForm"), std::string::npos);
  const auto at = lookup.head.find("Set-Cookie: JSESSIONID=");
  ASSERT_NE(at, std::string::npos) << lookup.head;
  const auto start = at + std::string("Set-Cookie: ").size();
  const std::string cookie = lookup.head.substr(start, lookup.head.find(';', start) - start);

  const HttpAnswer right = Exchange(port, PostForm(cookie, "cod=12345674&captcha=AB12C"));
  EXPECT_TRUE(right.head.starts_with("HTTP/1.1 200")) << right.head;
  EXPECT_NE(right.body.find("SC EXEMPLU TEST SRL"), std::string::npos);

  const HttpAnswer wrong = Exchange(port, PostForm(cookie, "cod=12345674&captcha=ZZZZZ"));
  EXPECT_NE(wrong.body.find("Codul de validare nu este corect."), std::string::npos);
  EXPECT_EQ(wrong.body.find("SC EXEMPLU TEST SRL"), std::string::npos);

  const HttpAnswer escaped =
      Exchange(port, PostForm(cookie, "cod=%3Cscript%3Ealert(1)%3C%2Fscript%3E&captcha=AB12C"));
  EXPECT_NE(escaped.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(escaped.body.find("<script>"), std::string::npos);

  const int status = standin.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The answer breaks off: the head promises the whole page, half of it comes, the connection
// closes.
TEST(StandinServer, ACutAnswerEndsHalfwayThroughItsBody) {
  StandinProcess standin("AB12C", {"--lookup-fault", "cut"});
  const std::string line = standin.FirstLine();
  ASSERT_TRUE(line.starts_with("listening on 127.0.0.1:")) << line;
  const int port = std::stoi(line.substr(line.rfind(':') + 1));
  const HttpAnswer lookup =
      Exchange(port,
               "GET /agenticod.html?pagina=domenii HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Connection: close\r\n\r\n");
  EXPECT_TRUE(lookup.head.starts_with("HTTP/1.1 200 OK")) << lookup.head;
  const auto at = lookup.head.find("Content-Length: ");
  ASSERT_NE(at, std::string::npos) << lookup.head;
  const std::size_t promised = std::stoul(lookup.head.substr(at + 16));
  EXPECT_GT(promised, 1000u);
  EXPECT_EQ(lookup.body.size(), promised / 2);
  EXPECT_TRUE(lookup.body.starts_with("<!DOCTYPE html>"));
}

}  // namespace
