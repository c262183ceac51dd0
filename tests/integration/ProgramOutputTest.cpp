// The built program's standard output as calling programs see it: read by Debian's jq and by
// Python's json module through real pipes, empty without --json, and a reader that went away
// or stopped reading costs the window nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

const std::string kCif = "12345674";

// The stand-in asks for no captcha, so the program submits by itself and shows the result.
struct Site {
  Site() : standin(STANDIN_PATH, {"--port", "0", "--no-captcha"}), host(StartStandin(standin)) {}
  std::map<std::string, std::string> Env() const { return {{"PELVORIK_SITE", "http://" + host}}; }
  ChildProcess standin;
  std::string host;
};

// The program started by bash with its standard output going to `reader` (a command line);
// bash becomes the program, so the child's PID is the program's.
ChildProcess ProgramInto(const std::string& reader, const std::map<std::string, std::string>& env,
                         const std::string& options = "--json") {
  return ChildProcess(BASH_PATH,
                      {"-c", "exec 3>&1; exec \"$0\" " + options + " \"$1\" > >(" + reader + ")",
                       PELVORIK_PATH, kCif},
                      env);
}

// The window once the result is shown (its client area grown to 766).
WindowBox ResultWindow(XDisplay& display, ChildProcess& program) {
  WindowBox window;
  if (!WaitFor([&] { return bool(window = display.FindWindow("Tarvendo", program.Pid())); }, 20000))
    return window;
  if (!WaitFor([&] { return display.Geometry(window.id).height == 766; }, 20000)) return {};
  return window;
}

TEST(ProgramOutput, JqAndPythonReadEachLine) {
  Site site;
  auto env = site.Env();
  env["READER_SCRIPT"] =
      "import json, sys\n"
      "lines = [json.loads(line) for line in sys.stdin]\n"
      "print('python', len(lines), lines[0]['outcome'], lines[0]['fields'][1]['value'])\n";
  // jq answers on descriptor 3, the test's pipe; Python on the standard output.
  ChildProcess program = ProgramInto("tee >(" JQ_PATH
                                     " --unbuffered -e -c .fields[1] >&3; echo jq $? >&3)"
                                     " | " PYTHON_PATH " -c \"$READER_SCRIPT\"",
                                     env);
  XDisplay display;
  const WindowBox window = ResultWindow(display, program);
  ASSERT_TRUE(window);
  // jq answers each line as it comes; Python once the program has ended.
  EXPECT_EQ(program.ReadLine(10000), R"({"label":"Denumire","value":"SC EXEMPLU TEST SRL"})");
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
  std::string rest;
  for (std::string line; !(line = program.ReadLine(5000)).empty();) rest += line + "\n";
  EXPECT_NE(rest.find("jq 0\n"), std::string::npos) << rest;
  EXPECT_NE(rest.find("python 1 result SC EXEMPLU TEST SRL\n"), std::string::npos) << rest;
}

// `pelvorik --json CODE | true`: the reader is gone before the first line; the window goes on
// until it is closed, and the program ends with status 0.
TEST(ProgramOutput, AClosedOutputLeavesTheWindowWorking) {
  Site site;
  ChildProcess program = ProgramInto("true", site.Env());
  XDisplay display;
  const WindowBox window = ResultWindow(display, program);
  ASSERT_TRUE(window);
  // Time is what this checks: the program does not end within a second of the closed output.
  PumpFor(1000);
  EXPECT_EQ(program.Wait(0), -1);
  EXPECT_TRUE(display.FindWindow("Tarvendo", program.Pid()));
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

// A reader that never reads, and an answer larger than the pipe holds: nothing waits on it.
TEST(ProgramOutput, AFullOutputLeavesTheWindowWorking) {
  FixtureServer server;
  server.Add("/agenticod.html",
             "<!DOCTYPE html><html><body><form></form><form action=\"/answer.html\" "
             "method=\"post\"><input name=\"cod\"></form></body></html>");
  // Laid out in a short box, so that the page stays small enough for the capture.
  std::string rows;
  for (int i = 0; i < 3000; ++i)
    rows +=
        "<tr><td>Eticheta " + std::to_string(i) + "</td><td>" + std::string(40, 'v') + "</td></tr>";
  server.Add("/answer.html",
             "<!DOCTYPE html><html><body><div style=\"height:300px;overflow:hidden\"><table>" +
                 rows + "</table></div></body></html>");
  // The reader outlives the test; without the test's stderr, ctest does not wait for it.
  ChildProcess program = ProgramInto("sleep 60 2>/dev/null", {{"PELVORIK_SITE", server.Url("")}});
  XDisplay display;
  const WindowBox window = ResultWindow(display, program);
  ASSERT_TRUE(window);
  ASSERT_EQ(server.Posts().size(), 1u);
  // Time is what this needs: the writes into the full pipe have had time to stall it.
  PumpFor(1000);
  display.Close(window.id);
  EXPECT_TRUE(WaitFor([&] { return !display.FindWindow("Tarvendo", program.Pid()); }, 5000));
  EXPECT_EQ(program.Wait(10000), 0);
}

// Without --json the program writes nothing, even after a whole lookup.
TEST(ProgramOutput, WithoutJsonNothingIsWritten) {
  Site site;
  ChildProcess program(PELVORIK_PATH, {kCif}, site.Env());
  XDisplay display;
  const WindowBox window = ResultWindow(display, program);
  ASSERT_TRUE(window);
  // Time is what this checks: a late write would have come by now.
  PumpFor(1000);
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
  EXPECT_EQ(program.ReadAvailable(), "");
}

}  // namespace
