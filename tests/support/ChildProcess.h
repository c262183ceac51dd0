// A program of the project started for a test, with its stdout read through a pipe; it is
// ended by its PID when the test is done with it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // The child's environment is this process's, with `env` set over it and the variables named
  // in `unset` left out.
  ChildProcess(const std::string& path, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {},
               const std::vector<std::string>& unset = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int Pid() const { return pid_; }
  // One line of stdout, waiting up to `limitMs`; empty when none came.
  std::string ReadLine(int limitMs);
  // Everything written to stdout so far, without waiting.
  std::string ReadAvailable();
  // Waits for the exit; the status, or -1 when it did not end within `limitMs`.
  int Wait(int limitMs);

 private:
  int pid_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

// "127.0.0.1:PORT" of a freshly started stand-in site.
std::string StartStandin(ChildProcess& standin);

}  // namespace testing_support
