// The command line before the window: options a user or an installer asks for, or the run.
#pragma once

#include <optional>
#include <string>

namespace cli {

// What the arguments ask for. Options come before the fiscal code; a fiscal code never begins
// with '-', so the first argument that does not is the code, and everything after it is
// ignored. With no option that answers at once (--help, --version, an unknown one), the
// arguments are a run of the window.
struct Outcome {
  bool run = false;  // open the window; status, out and err are then 0 and empty
  int status = 0;    // the exit status when not running
  std::string out;   // for standard output
  std::string err;   // for standard error
  // The run's fiscal code, when one was given, and whether each outcome of a submission is
  // written to standard output as a line of JSON.
  std::optional<std::string> fiscalCode;
  bool json = false;
  // The folder each result is saved in as a PDF record (--save-dir); empty: none.
  std::string saveDir;
  // --codes: the list of codes to walk, a file or "-" for standard input.
  std::optional<std::string> codesFile;
};

Outcome ReadCommandLine(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();

}  // namespace cli
