// The command line before the window: options a user or an installer asks for, or the run.
#pragma once

#include <string>

namespace cli {

// What the first argument asks for. A fiscal code never begins with '-', so such an
// argument is an option; anything else, or no argument at all, is a run of the window.
struct Outcome {
  bool run = false;  // open the window; the fields below are then empty and 0
  int status = 0;    // the exit status when not running
  std::string out;   // for standard output
  std::string err;   // for standard error
};

Outcome ReadCommandLine(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();

}  // namespace cli
