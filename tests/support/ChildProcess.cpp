/*
 * Starts a program with a merged environment, reads its stdout through a non-blocking pipe and
 * collects its exit status by polling. ReadLine and ReadAvailable share one buffer, so text left
 * over by one is returned by the other. An exit seen by Wait is remembered, which keeps the
 * destructor from signalling a PID that is already reaped.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "Spawn.h"

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env,
                           const std::vector<std::string>& unset) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Order decides: `env` replaces inherited values, and `unset` comes last, so a name in both is
  // left out.
  for (const auto& [key, value] : env) merged[key] = value;
  for (const std::string& key : unset) merged.erase(key);
  std::vector<std::string> envStrings;
  for (const auto& [key, value] : merged) envStrings.push_back(key + "=" + value);
  pid_ = Spawn(path, args, envStrings, stdout_);
  if (pid_ < 0) throw std::runtime_error("cannot start " + path);
  // ReadAvailable reads until nothing is left; on a blocking pipe that last read would hang while
  // the child lives.
  fcntl(stdout_, F_SETFL, fcntl(stdout_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGTERM);
    if (Wait(5000) < 0) {
      kill(pid_, SIGKILL);
      Wait(5000);
    }
  }
  if (stdout_ >= 0) close(stdout_);
}

std::string ChildProcess::ReadAvailable() {
  char chunk[4096];
  for (ssize_t n; (n = read(stdout_, chunk, sizeof chunk)) > 0;) buffer_.append(chunk, n);
  return std::exchange(buffer_, {});
}

std::string ChildProcess::ReadLine(int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd fd{stdout_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the deadline check ends the wait.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(stdout_, chunk, sizeof chunk);
    // At end of stream an unfinished last line stays in the buffer, and ReadAvailable still
    // returns it.
    if (n <= 0) return {};
    buffer_.append(chunk, n);
  }
}

int ChildProcess::Wait(int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      // Death by a signal is reported the shell's way: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string StartStandin(ChildProcess& standin) {
  const std::string line = standin.ReadLine(10000);
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) != 0) throw std::runtime_error("stand-in did not start: " + line);
  return line.substr(prefix.size());
}

}  // namespace testing_support
