// The command line before the window: options answered, everything else left to the run.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

// Tests the command line at two levels from one table: each row goes through cli::ReadCommandLine
// in this process, and the rows that end without a run go through the built program as well.
// Further tests check what a run is handed (code, folder, list, JSON flag) and what the help must
// mention. The tests of the built program share RunProgram, which copies this environment, takes
// the display out, sets the language, and returns the exit status with both output streams.
extern char** environ;

namespace {

// One row serves both the parser's test and the spawned program's. Rows with `run` set are checked
// on the parser alone, and expect status 0 and no output.
struct Case {
  std::vector<std::string> args;  // after the program's name
  bool run;
  int status;
  std::string out;  // a part of standard output; empty: nothing
  std::string err;  // all of standard error
};

// The version macro has to be a string literal, since it is joined to its neighbours at compile
// time.
const std::string kVersion = "pelvorik (Tarvendo) " PELVORIK_EXPECTED_VERSION "\n";
// Every refusal in the table ends with this line, after the line that names the problem.
const std::string kTry = "Try 'pelvorik --help' for more information.\n";

const std::vector<Case>& Cases() {
  // Built at the first call, from inside a test, when kVersion and kTry above already exist. The
  // rows also fix the order of reading: arguments are taken from the left, so "--version --help"
  // prints the version, and "--json --bogus" is refused although its first option is good.
  static const std::vector<Case> cases = {
      {{}, true, 0, "", ""},
      {{"12345674"}, true, 0, "", ""},
      {{"12345674", "--help"}, true, 0, "", ""},  // only the first argument can be an option
      {{"RO12345674"}, true, 0, "", ""},
      {{""}, true, 0, "", ""},
      {{"--help"}, false, 0, "Usage: pelvorik [--json] [--save-dir DIR] [FISCAL-CODE]\n", ""},
      {{"--json", "12345674"}, true, 0, "", ""},
      {{"--json"}, true, 0, "", ""},
      {{"--json", "--help"}, false, 0, "Usage:", ""},
      {{"--json", "--bogus"}, false, 2, "", "pelvorik: unknown option '--bogus'\n" + kTry},
      {{"--json=yes"}, false, 2, "", "pelvorik: unknown option '--json=yes'\n" + kTry},
      {{"--help", "12345674"}, false, 0, "Exit status:", ""},
      {{"--version"}, false, 0, kVersion, ""},
      {{"--version", "--help"}, false, 0, kVersion, ""},
      {{"--bogus"}, false, 2, "", "pelvorik: unknown option '--bogus'\n" + kTry},
      {{"-h"}, false, 2, "", "pelvorik: unknown option '-h'\n" + kTry},
      {{"-"}, false, 2, "", "pelvorik: unknown option '-'\n" + kTry},
      {{"--"}, true, 0, "", ""},
      {{"--", "--help"}, true, 0, "", ""},
      {{"--json", "--", "--bogus"}, true, 0, "", ""},
      {{"--help=yes"}, false, 2, "", "pelvorik: unknown option '--help=yes'\n" + kTry},
      {{"--Version"}, false, 2, "", "pelvorik: unknown option '--Version'\n" + kTry},
      {{"-12345674"}, false, 2, "", "pelvorik: unknown option '-12345674'\n" + kTry},
      {{"--save-dir", "records", "12345674"}, true, 0, "", ""},
      {{"--save-dir=records"}, true, 0, "", ""},
      {{"--save-dir"}, false, 2, "", "pelvorik: option '--save-dir' needs a folder\n" + kTry},
      {{"--save-dir="}, false, 2, "", "pelvorik: option '--save-dir' needs a folder\n" + kTry},
      {{"--save-dir", ""}, false, 2, "", "pelvorik: option '--save-dir' needs a folder\n" + kTry},
      {{"--save-dirs"}, false, 2, "", "pelvorik: unknown option '--save-dirs'\n" + kTry},
      {{"--codes", "list.txt"}, true, 0, "", ""},
      {{"--json", "--codes", "-"}, true, 0, "", ""},
      {{"--codes"},
       false,
       2,
       "",
       "pelvorik: --codes needs a file, or - for standard input\n" + kTry},
      {{"--codes", "list.txt", "12345674"},
       false,
       2,
       "",
       "pelvorik: with --codes the codes come from the list alone\n" + kTry},
      {{"--codes", "list.txt", "--help"}, false, 0, "--codes FILE", ""},
      {{"--codes=list.txt", "--save-dir", "records"}, true, 0, "", ""},
      {{"--codes="},
       false,
       2,
       "",
       "pelvorik: --codes needs a file, or - for standard input\n" + kTry},
      // A control character stays off the terminal.
      {{"--\x1b[2Jx"}, false, 2, "", "pelvorik: unknown option '--?[2Jx'\n" + kTry},
  };
  return cases;
}

// The brackets keep an empty argument visible: one empty argument shows as "[]", no arguments as
// nothing.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown;
}

TEST(CommandLine, AnswersOptionsAndLeavesEverythingElseToTheRun) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Shown(c.args));
    // Unlike the argv of main, this one has no null pointer at its end, so the parser has to stop
    // at the count. The pointers lead into the static table and stay valid throughout.
    std::vector<const char*> argv{"pelvorik"};
    for (const auto& a : c.args) argv.push_back(a.c_str());
    const cli::Outcome outcome = cli::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(outcome.run, c.run);
    EXPECT_EQ(outcome.status, c.status);
    // Searching for an empty string succeeds in any text, so a row that expects no output needs
    // the comparison instead.
    if (c.out.empty())
      EXPECT_EQ(outcome.out, "");
    else
      EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, c.err);
  }
}

// What a run is given: the first argument that is no option is the code, and an option only
// counts before it.
TEST(CommandLine, RunTakesTheCodeAndJsonBeforeIt) {
  struct RunCase {
    std::vector<const char*> argv;
    // Optional, because no code and an empty code differ: "pelvorik" alone gives none, while
    // "pelvorik ''" gives a code that is empty.
    std::optional<std::string> code;
    bool json;
  };
  // Reading stops at the code: a "--json" after it sets nothing and a further word is ignored.
  // Only the first "--" is special, so in "-- -- x" the second one is the code.
  const RunCase cases[] = {
      {{"pelvorik"}, std::nullopt, false},
      {{"pelvorik", "12345674"}, "12345674", false},
      {{"pelvorik", ""}, "", false},
      {{"pelvorik", "--json"}, std::nullopt, true},
      {{"pelvorik", "--json", "12345674"}, "12345674", true},
      {{"pelvorik", "--json", "--json", "12345674", "x"}, "12345674", true},
      {{"pelvorik", "12345674", "--json"}, "12345674", false},
      // "--" ends the options, as in POSIX utilities.
      {{"pelvorik", "--", "12345674"}, "12345674", false},
      {{"pelvorik", "--json", "--", "12345674"}, "12345674", true},
      {{"pelvorik", "--", "-12345674"}, "-12345674", false},
      {{"pelvorik", "--", "--json"}, "--json", false},
      {{"pelvorik", "--", "--", "x"}, "--", false},
      {{"pelvorik", "--"}, std::nullopt, false},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.argv.size()) + " arguments, code " + c.code.value_or("none"));
    const cli::Outcome outcome =
        cli::ReadCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_TRUE(outcome.run);
    EXPECT_EQ(outcome.fiscalCode, c.code);
    EXPECT_EQ(outcome.json, c.json);
  }
}

// The folder of the records: the option's next argument, or what follows its '='; a folder
// that begins with '-' is a folder all the same.
TEST(CommandLine, RunTakesTheSaveDir) {
  struct RunCase {
    std::vector<const char*> argv;
    std::optional<std::string> code;
    // A plain string is enough here, as empty can only mean that no folder was given: the parser
    // refuses an empty one.
    std::string saveDir;
  };
  // The option takes the next word unseen, so in "--save-dir --json 12345674" the folder is
  // "--json" and the code still follows. Given twice, the last folder counts; after the code, the
  // option is no longer read.
  const RunCase cases[] = {
      {{"pelvorik", "12345674"}, "12345674", ""},
      {{"pelvorik", "--save-dir", "records", "12345674"}, "12345674", "records"},
      {{"pelvorik", "--save-dir=a b/c", "--json"}, std::nullopt, "a b/c"},
      {{"pelvorik", "--save-dir", "--json", "12345674"}, "12345674", "--json"},
      {{"pelvorik", "--save-dir", "one", "--save-dir", "two"}, std::nullopt, "two"},
      {{"pelvorik", "12345674", "--save-dir", "records"}, "12345674", ""},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.argv.size()) + " arguments, folder " + c.saveDir);
    const cli::Outcome outcome =
        cli::ReadCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_TRUE(outcome.run);
    EXPECT_EQ(outcome.fiscalCode, c.code);
    EXPECT_EQ(outcome.saveDir, c.saveDir);
  }
}

TEST(CommandLine, CodesNamesTheListAndMayComeWithJson) {
  const char* const argv[] = {"pelvorik", "--codes", "-", "--json"};
  // The count is written by hand and has to follow the array when words are added.
  const cli::Outcome outcome = cli::ReadCommandLine(4, argv);
  EXPECT_TRUE(outcome.run);
  EXPECT_EQ(outcome.codesFile, "-");
  EXPECT_TRUE(outcome.json);
  // The "-" belongs to --codes and must not be taken for a fiscal code as well.
  EXPECT_FALSE(outcome.fiscalCode);
  // The word after --codes is the file, whatever it looks like.
  const char* const dashed[] = {"pelvorik", "--codes", "--json"};
  EXPECT_EQ(cli::ReadCommandLine(3, dashed).codesFile, "--json");
}

TEST(CommandLine, HelpNamesEverySettingAndExitStatus) {
  const std::string help = cli::HelpText();
  // The exit statuses are sought with their line feed and indent, so that a 0, 1 or 2 elsewhere in
  // the help does not count. Each entry has to stand unbroken in the text; a line wrapped in the
  // middle of one fails the test.
  for (const char* needed : {"PELVORIK_SITE",
                             "https://mfinante.gov.ro/apps",
                             "PELVORIK_HOST",
                             "PELVORIK_LOAD_TIMEOUT_MS",
                             "PELVORIK_SUBMIT_TIMEOUT_MS",
                             "PELVORIK_SCRIPT_TIMEOUT_MS",
                             "PELVORIK_DOWNLOAD_TIMEOUT_MS",
                             "PELVORIK_CAPTCHA_SETTLE_MS",
                             "PELVORIK_RESULT_SETTLE_MS",
                             "--help",
                             "--json",
                             "--version",
                             "--save-dir DIR",
                             "--codes FILE",
                             "Ctrl+Page Down",
                             "\"saved\"",
                             "\"saved_error\"",
                             "CIF_YYYY-MM-DD_HHMMSS.pdf",
                             "Exit status:",
                             "\n  0 ",
                             "\n  1 ",
                             "\n  2 "})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  // Fits a terminal of 80 columns.
  std::size_t start = 0;
  // `end` stands on the line feed, so the difference is the line's length without it. It is
  // counted in bytes, which are never fewer than the characters.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

// Started from the menu there is no code: the help says where it goes and what follows.
TEST(CommandLine, HelpSaysWhatHappensWithoutACode) {
  const std::string help = cli::HelpText();
  // These phrases too must each stay on one line of the help.
  for (const char* needed : {"Without FISCAL-CODE", "empty CIF field", "Nothing is submitted"})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
}

struct Answer {
  // Stays -1 unless the program started and exited by itself, so a failed start or a death by
  // signal matches no expected status.
  int status = -1;
  std::string out, err;
};

// Reads until the end of the stream and closes `fd`, which the caller must not use again. The end
// only comes once every write end of the pipe is closed, the caller's own included.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

// The built program with no display at all: the options need none. It runs in `locale` (the
// user's language), whatever the test's own.
Answer RunProgram(const std::vector<std::string>& args, const std::string& locale = "C") {
  int out[2], err[2];
  // The answer returned here keeps status -1, so the calling test fails on its status check.
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order they are added: its standard output and error become
  // the pipes' write ends, then it drops the read ends, which only this process needs.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // Owns the argument strings while argv points into them, so nothing may be added once the
  // pointers are taken. The program's path doubles as its argv[0].
  std::vector<std::string> storage{PELVORIK_PATH};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  // posix_spawn is given no count; the null pointer marks the end, here and in the environment
  // below.
  argv.push_back(nullptr);
  std::vector<std::string> envStorage;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // rfind at position 0 asks whether the entry begins with the name. WAYLAND_DISPLAY needs its
    // own test, since "DISPLAY=" does not stand at its beginning. LANGUAGE goes as well because
    // GNU gettext lets it outrank LC_ALL outside the C locale.
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        entry.rfind("LC_ALL=", 0) != 0 && entry.rfind("LANGUAGE=", 0) != 0)
      envStorage.push_back(entry);
  }
  // LC_ALL overrides LANG and the single LC_ variables, so those can stay as they are. The old
  // entry was left out above, which makes this the only one.
  envStorage.push_back("LC_ALL=" + locale);
  std::vector<char*> env;
  for (auto& e : envStorage) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = -1;
  // Returns an error number, 0 on success, and does not report through errno. The path is used as
  // given, without a search through PATH.
  const int spawned = posix_spawn(&pid, PELVORIK_PATH, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // This process has to give up its write ends before reading: while it held them, Drain would
  // never see the end of the stream and the test would hang.
  close(out[1]);
  close(err[1]);
  Answer run;
  // Both answers are short, well under a pipe's buffer, so reading one after the other is safe.
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  // Waiting comes after both streams are read to their end, and also clears away the finished
  // child. The status is taken only from a normal exit; after a signal it stays -1.
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  return run;
}

TEST(CommandLine, TheProgramAnswersOptionsWithoutADisplay) {
  for (const Case& c : Cases()) {
    if (c.run) continue;  // a run needs a display; the window's own tests cover it
    SCOPED_TRACE(Shown(c.args));
    // Runs in the C locale by default, which the English messages of the table rely on.
    const Answer run = RunProgram(c.args);
    EXPECT_EQ(run.status, c.status);
    if (c.out.empty())
      EXPECT_EQ(run.out, "");
    else
      EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_EQ(run.err, c.err);
  }
  // The table looks only for parts of the help; this compares the whole of it with the text built
  // in this process.
  EXPECT_EQ(RunProgram({"--help"}).out, cli::HelpText());
}

// The program's own words follow the user's language: Romanian where the system has the
// Romanian locale, English in C and in any language without a catalog.
TEST(CommandLine, AnswersInTheUsersLanguage) {
  struct Case {
    const char* locale;
    // The beginning of the help, compared exactly; `error` is all of standard error for an unknown
    // option.
    const char* usage;
    const char* error;
  };
  // The first row expects Romanian, so the system running the test needs the ro_RO.UTF-8 locale.
  // The others expect English whether or not their locale exists.
  const Case cases[] = {
      {"ro_RO.UTF-8",
       "Utilizare: pelvorik [--json] [--save-dir DOSAR] [COD-FISCAL]\n"
       "           pelvorik [--json] [--save-dir DOSAR] --codes FIȘIER\n"
       "           pelvorik --help | --version\n"
       "\n"
       "Verifică un cod fiscal românesc (CIF) pe pagina de căutare a Ministerului\n"
       "Finanțelor Publice. Fereastra arată captcha paginii; tastați-o și apăsați\n",
       "pelvorik: opțiune necunoscută „--x”\n"
       "Încercați „pelvorik --help” pentru mai multe informații.\n"},
      {"C",
       "Usage: pelvorik [--json] [--save-dir DIR] [FISCAL-CODE]\n"
       "       pelvorik [--json] [--save-dir DIR] --codes FILE\n"
       "       pelvorik --help | --version\n",
       "pelvorik: unknown option '--x'\nTry 'pelvorik --help' for more information.\n"},
      {"C.UTF-8", "Usage: pelvorik [--json] [--save-dir DIR] [FISCAL-CODE]\n",
       "pelvorik: unknown option '--x'\nTry 'pelvorik --help' for more information.\n"},
      // A language with no catalog, whether the system has its locale or not.
      {"de_DE.UTF-8", "Usage: pelvorik [--json] [--save-dir DIR] [FISCAL-CODE]\n",
       "pelvorik: unknown option '--x'\nTry 'pelvorik --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Answer help = RunProgram({"--help"}, c.locale);
    EXPECT_EQ(help.status, 0);
    // Cuts the output to the length of the expected beginning, so a difference shows both texts
    // without the rest of the help.
    EXPECT_EQ(help.out.substr(0, std::string(c.usage).size()), c.usage);
    // Every line fits a terminal of 80 columns, counted in characters.
    std::size_t start = 0;
    for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string line = help.out.substr(start, end - start);
      std::size_t columns = 0;
      // Counts the bytes that begin a character: in UTF-8 the following ones have 10 as their top
      // bits. "că" has three bytes, of which the last is such a one, and so counts as two columns.
      // Counting bytes would charge Romanian lines for their diacritics.
      for (const char byte : line) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
      EXPECT_LE(columns, 80u) << line;
    }
    // The wording changes with the language, the exit status does not.
    const Answer wrong = RunProgram({"--x"}, c.locale);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, c.error);
  }
}

// A list that cannot be walked is refused before any window opens, so without a display too,
// naming the line; a list that can waits for the display.
TEST(CommandLine, AListIsRefusedAtStartNamingTheLine) {
  // A writable array, because mkstemp puts the real name in place of the X's. It also creates the
  // file, and its descriptor is closed at once since the lists are written by name.
  char name[] = "/tmp/pelvorik-codes-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  // Opening with "wb" empties the file first, so each call replaces the list before it.
  const auto write = [&](const std::string& text) {
    std::FILE* file = std::fopen(name, "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  };
  write("12345674\n# remark\n" + std::string(1025, '1') + "\n");
  Answer run = RunProgram({"--codes", name});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "pelvorik: " + std::string(name) +
                         ", line 3: longer than 1 KiB; a line of the list holds one code.\n");
  std::string many;
  // One code more than a list may hold, one to a line, so the line named is that of the first code
  // too many, 10001.
  for (int i = 0; i < 10001; ++i) many += "12345674\n";
  write(many);
  run = RunProgram({"--json", "--codes", name});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(", line 10001: more than 10,000 codes"), std::string::npos) << run.err;
  // Even with --json the refusal goes to standard error alone, so a reader of the JSON lines gets
  // none.
  EXPECT_EQ(run.out, "");
  // Clears up after the test and sets up its last case: the same name, now without a file.
  std::remove(name);
  run = RunProgram({"--codes", name});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "pelvorik: cannot read the list " + std::string(name) +
                         ": No such file or directory\n");
}

}  // namespace
