// Starting a program for a test so that it cannot outlive the test: it gets SIGTERM when the
// process that started it ends, by any path (a crash, an X error, an uncaught exception).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// Runs `path` with `args` (without the program name) and the environment `env` ("KEY=VALUE"
// strings), its stdout on a pipe whose reading end goes to `stdoutFd`. Returns the PID, or -1
// with `stdoutFd` -1 when it cannot start.
pid_t Spawn(const std::string& path, const std::vector<std::string>& args,
            const std::vector<std::string>& env, int& stdoutFd);

}  // namespace testing_support
