// When an engine's view in this process first began a load while the object lived. A fault met
// at start-up is timed from there: the program and its engine take their own time to start,
// which grows with the machine's load and is no part of the wait under test.
#pragma once

#include <chrono>
#include <optional>

namespace testing_support {

class FirstLoadStart {
 public:
  FirstLoadStart();
  ~FirstLoadStart();
  FirstLoadStart(const FirstLoadStart&) = delete;
  FirstLoadStart& operator=(const FirstLoadStart&) = delete;

  // Empty until a load has begun.
  const std::optional<std::chrono::steady_clock::time_point>& At() const { return at_; }

 private:
  std::optional<std::chrono::steady_clock::time_point> at_;
  void* type_;
  unsigned signal_;
  unsigned long hook_;
};

}  // namespace testing_support
