// The settings' table is what the program reads, what --help says, and what the manual page's
// ENVIRONMENT and the user's guide's table list: the same names in the same order, with the
// defaults and ranges of the table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SettingsTable.h"

namespace {

std::string Source(const std::string& path) {
  std::ifstream file(std::string(SOURCE_DIR) + "/" + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  for (const SettingSpec& spec : SettingsTable()) names.push_back(spec.name);
  return names;
}

// The part of `text` from the line `from` up to the next line that starts with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find("\n" + from + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\n" + to, start + from.size() + 2);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(SettingsTable, ReadSettingsAsksForEveryVariableOfTheTableAndNoOther) {
  std::vector<std::string> asked;
  ReadSettings([&](const char* name) -> const char* {
    asked.push_back(name);
    return nullptr;
  });
  EXPECT_EQ(asked, TableNames());
}

TEST(SettingsTable, EachNumberIsReadWithinItsRange) {
  for (const SettingSpec& spec : SettingsTable()) {
    if (!spec.time && !spec.megabytes) continue;
    for (const std::int64_t value :
         {spec.minimum, spec.maximum, spec.minimum - 1, spec.maximum + 1}) {
      const std::string text = std::to_string(value);
      const Settings settings = ReadSettings([&](const char* name) -> const char* {
        return name == std::string(spec.name) ? text.c_str() : nullptr;
      });
      const bool within = value >= spec.minimum && value <= spec.maximum;
      EXPECT_EQ(settings.fault.empty(), within) << spec.name << "=" << text;
      const auto read = [&](const Settings& s) -> std::int64_t {
        return spec.time ? (s.*spec.time).count() : s.*spec.megabytes;
      };
      EXPECT_EQ(read(settings), within ? value : read(Settings{})) << spec.name << "=" << text;
    }
  }
}

TEST(SettingsTable, HelpGivesEverySettingWithItsDefaultInTheTablesOrder) {
  const std::string help = cli::HelpText();
  std::size_t from = 0;
  for (const SettingSpec& spec : SettingsTable()) {
    const std::size_t at = help.find(std::string("  ") + spec.name, from);
    ASSERT_NE(at, std::string::npos) << spec.name;
    const std::string defaultText = DefaultText(spec);
    if (!defaultText.empty()) {
      EXPECT_NE(help.find("(default " + defaultText + ")", at), std::string::npos) << spec.name;
    }
    from = at + 1;
  }
}

TEST(SettingsTable, TheManualPagesEnvironmentListsTheTableWithItsDefaults) {
  const std::string environment = Source("data/pelvorik.1.in");
  const std::string section = Section(environment, ".SH ENVIRONMENT", ".SH ");
  ASSERT_FALSE(section.empty()) << "the manual page has no ENVIRONMENT";
  // Each entry is a tagged paragraph: .TP, then the variable's name in bold.
  const std::regex entry(R"(\n\.TP\n\.B (PELVORIK_[A-Z0-9_]+)\n)");
  std::vector<std::string> names;
  std::vector<std::size_t> starts;
  for (auto it = std::sregex_iterator(section.begin(), section.end(), entry);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
    starts.push_back(it->position());
  }
  ASSERT_EQ(names, TableNames());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string paragraph = section.substr(
        starts[i], i + 1 < starts.size() ? starts[i + 1] - starts[i] : std::string::npos);
    const std::string defaultText = DefaultText(SettingsTable()[i]);
    if (!defaultText.empty()) {
      EXPECT_NE(paragraph.find(defaultText), std::string::npos)
          << names[i] << "'s paragraph does not give its default " << defaultText;
    }
  }
}

TEST(SettingsTable, TheUsersGuidesTableListsTheTableWithItsDefaultsAndRanges) {
  const std::string guide = Source("docs/user-guide.md");
  const std::string section = Section(guide, "## Settings", "## ");
  ASSERT_FALSE(section.empty()) << "the user's guide has no Settings";
  const std::regex row("\n\\| `(PELVORIK_[A-Z0-9_]+)` \\| ([^|]*) \\|");
  std::vector<std::string> names;
  std::size_t i = 0;
  for (auto it = std::sregex_iterator(section.begin(), section.end(), row);
       it != std::sregex_iterator(); ++it, ++i) {
    names.push_back((*it)[1]);
    if (i >= SettingsTable().size()) continue;
    const std::string defaultText = DefaultText(SettingsTable()[i]);
    const bool number = SettingsTable()[i].time || SettingsTable()[i].megabytes;
    EXPECT_EQ((*it)[2].str(), defaultText.empty() ? "none"
                              : number            ? defaultText
                                                  : "`" + defaultText + "`")
        << (*it)[1];
  }
  EXPECT_EQ(names, TableNames());
  // The ranges as the text after the table gives them, which may break a line anywhere.
  std::string prose = section;
  for (char& c : prose)
    if (c == '\n') c = ' ';
  for (const SettingSpec& spec : SettingsTable()) {
    if (!spec.time && !spec.megabytes) continue;
    EXPECT_NE(
        prose.find("from " + std::to_string(spec.minimum) + " to " + std::to_string(spec.maximum)),
        std::string::npos)
        << spec.name << "'s range";
  }
}

}  // namespace
