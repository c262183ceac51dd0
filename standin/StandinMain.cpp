// pelvorik-standin: a local stand-in for the fiscal-code lookup site, for offline use and tests.
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "Server.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const standin::ParsedOptions parsed = standin::ParseOptions(args);
  // Stdout carries only the "listening on" line, which callers parse; all else goes to stderr.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pelvorik-standin: %s\n%s", parsed.error.c_str(),
                 standin::Usage().c_str());
    return 2;
  }
  if (parsed.help) {
    std::fputs(standin::Usage().c_str(), stderr);
    return 0;
  }
  return standin::Serve(parsed.options);
}
