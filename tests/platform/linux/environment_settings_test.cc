#include "platform/linux/environment_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"

namespace keldo {
namespace {

using Kind = SettingSource::Kind;

// An environment of the test's own.
EnvironmentSettings::Environment EnvironmentOf(const std::map<std::string, std::string>& values) {
  return [values](const char* name) -> const char* {
    const auto found = values.find(name);
    return found != values.end() ? found->second.c_str() : nullptr;
  };
}

struct PrecedenceCase {
  const char* what;
  std::map<std::string, std::string> environment;
  std::string system_file;  // its text; the files are written for each case
  std::string user_file;
  const char* expected;  // KELDO_PRN, null for unset
  Kind source;
  int line;  // of the file that set it
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) { *os << c.what; }

class PrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(PrecedenceTest, TheEnvironmentWinsOverTheUsersFileWhichWinsOverTheSystems) {
  const PrecedenceCase& c = GetParam();
  test::TempDir dir;
  test::WriteFile(dir / "system.conf", c.system_file);
  test::WriteFile(dir / "user.conf", c.user_file);
  const EnvironmentSettings settings(EnvironmentOf(c.environment),
                                     {dir / "system.conf", dir / "user.conf"});
  const SettingValue& value = settings.Of("KELDO_PRN");
  if (c.expected == nullptr) {
    EXPECT_EQ(settings.Get("KELDO_PRN"), nullptr);
  } else {
    ASSERT_NE(settings.Get("KELDO_PRN"), nullptr);
    EXPECT_STREQ(settings.Get("KELDO_PRN"), c.expected);
  }
  EXPECT_EQ(value.source.kind, c.source);
  EXPECT_EQ(value.source.line, c.line);
  const std::string file =
      c.source == Kind::kFile
          ? (c.user_file.find("KELDO_PRN") != std::string::npos ? dir / "user.conf"
                                                                : dir / "system.conf")
          : "";
  EXPECT_EQ(value.source.file, file);
  EXPECT_TRUE(settings.warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"nothing", {}, "", "", nullptr, Kind::kDefault, 0},
        PrecedenceCase{"the system's file",
                       {},
                       "KELDO_PRN=/dev/usb/lp0\n",
                       "",
                       "/dev/usb/lp0",
                       Kind::kFile,
                       1},
        PrecedenceCase{"the user's file over the system's",
                       {},
                       "KELDO_PRN=/dev/usb/lp0\n",
                       "# mine\n\nKELDO_PRN=cups:labels\n",
                       "cups:labels",
                       Kind::kFile,
                       3},
        PrecedenceCase{"the environment over both",
                       {{"KELDO_PRN", "socket://printer"}},
                       "KELDO_PRN=/dev/usb/lp0\n",
                       "KELDO_PRN=cups:labels\n",
                       "socket://printer",
                       Kind::kEnvironment,
                       0},
        PrecedenceCase{"the environment set to nothing",
                       {{"KELDO_PRN", ""}},
                       "KELDO_PRN=/dev/usb/lp0\n",
                       "",
                       "",
                       Kind::kEnvironment,
                       0},
        PrecedenceCase{
            "the file's last line", {}, "", "KELDO_PRN=a\nKELDO_PRN=b\n", "b", Kind::kFile, 2},
        PrecedenceCase{"a file's line set to nothing over the system's",
                       {},
                       "KELDO_PRN=/dev/usb/lp0\n",
                       "KELDO_PRN=\n",
                       "",
                       Kind::kFile,
                       1},
        PrecedenceCase{"blanks, quotes and CR LF",
                       {},
                       "",
                       "  # a comment\r\n\t\r\n  KELDO_PRN = \"my labels.prn\" \r\n",
                       "my labels.prn",
                       Kind::kFile,
                       3},
        PrecedenceCase{"single quotes, and an = in the value",
                       {},
                       "",
                       "KELDO_PRN='socket://printer/?a=b'",
                       "socket://printer/?a=b",
                       Kind::kFile,
                       1},
        PrecedenceCase{"other names leave it",
                       {{"KELDO_ESCP", "western"}},
                       "KELDO_PORT=prn\n",
                       "KELDO_CARRIAGE=8\n",
                       nullptr,
                       Kind::kDefault,
                       0}));

TEST(EnvironmentSettings, EachNameOfTheTableIsRead) {
  test::TempDir dir;
  std::string text;
  for (const SettingName& row : kSettingNames) text += std::string(row.name) + "=from the file\n";
  test::WriteFile(dir / "keldo.conf", text);
  const EnvironmentSettings settings(EnvironmentOf({{"KELDO_CARRIAGE", "8"}}),
                                     {dir / "keldo.conf"});
  int line = 0;
  for (const SettingName& row : kSettingNames) {
    ++line;
    const SettingValue& value = settings.Of(row.name);
    if (row.name == "KELDO_CARRIAGE") {
      EXPECT_EQ(*value.value, "8");
      EXPECT_EQ(value.source.kind, Kind::kEnvironment);
    } else {
      EXPECT_EQ(*value.value, "from the file") << row.name;
      EXPECT_EQ(value.source.line, line) << row.name;
    }
  }
}

struct WarningCase {
  std::string text;
  std::vector<ConfigurationWarning> expected;  // the file's name filled in by the test
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MalformedLineTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(MalformedLineTest, IsAWarningNamingTheFileAndTheLineAndTheRestIsRead) {
  test::TempDir dir;
  const std::string file = dir / "keldo.conf";
  test::WriteFile(file, GetParam().text + "\nKELDO_ESCP=western\n");
  const EnvironmentSettings settings(EnvironmentOf({}), {file});
  std::vector<ConfigurationWarning> expected = GetParam().expected;
  for (ConfigurationWarning& warning : expected) warning.file = file;
  EXPECT_EQ(settings.warnings(), expected);
  EXPECT_STREQ(settings.Get("KELDO_ESCP"), "western");
  EXPECT_EQ(settings.Get("KELDO_PRN"), nullptr);
}

constexpr const char* kNotASetting = "not a setting (NAME=value)";

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLineTest,
    ::testing::Values(
        WarningCase{"KELDO_PRINTER=lp0", {{"", 1, "KELDO_PRINTER", "no such setting"}}},
        WarningCase{"keldo_prn=lp0", {{"", 1, "keldo_prn", "no such setting"}}},
        WarningCase{"HOME=/tmp", {{"", 1, "HOME", "no such setting"}}},
        WarningCase{"KELDO_PRN lp0", {{"", 1, "", kNotASetting}}},
        WarningCase{"=lp0", {{"", 1, "", kNotASetting}}},
        WarningCase{"export KELDO_PRN=lp0", {{"", 1, "", kNotASetting}}},
        WarningCase{"KELDO PRN=lp0", {{"", 1, "", kNotASetting}}},
        WarningCase{std::string("KELDO_PRN=a\0b", 13), {{"", 1, "", kNotASetting}}},
        WarningCase{"# fine\n\nKELDO_PRN\nKELDO_X=1",
                    {{"", 3, "", kNotASetting}, {"", 4, "KELDO_X", "no such setting"}}}));

TEST(EnvironmentSettings, AFileThatCannotBeReadIsAWarningAndTheOthersAreRead) {
  test::TempDir dir;
  ASSERT_EQ(::mkdir((dir / "directory.conf").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo.conf").c_str(), 0644), 0);
  test::WriteFile(dir / "long.conf", "# " + std::string(kConfigurationLimit, 'x') + "\n");
  test::WriteFile(dir / "user.conf", "KELDO_ESCP=western\n");
  const EnvironmentSettings settings(
      EnvironmentOf({}),
      {dir / "missing.conf", dir / "no-directory/keldo.conf", dir / "directory.conf",
       dir / "fifo.conf", dir / "long.conf", dir / "user.conf"});
  // A file that does not exist is no warning: there need be none.
  const std::vector<ConfigurationWarning> expected{
      {dir / "directory.conf", 0, "", "cannot be read: not a regular file"},
      {dir / "fifo.conf", 0, "", "cannot be read: not a regular file"},
      {dir / "long.conf", 0, "", "cannot be read: longer than 64 KiB"},
  };
  EXPECT_EQ(settings.warnings(), expected);
  EXPECT_STREQ(settings.Get("KELDO_ESCP"), "western");
}

TEST(EnvironmentSettings, AFileWithoutReadPermissionIsAWarning) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  test::TempDir dir;
  test::WriteFile(dir / "keldo.conf", "KELDO_ESCP=western\n");
  ASSERT_EQ(::chmod((dir / "keldo.conf").c_str(), 0), 0);
  const EnvironmentSettings settings(EnvironmentOf({}), {dir / "keldo.conf"});
  const std::vector<ConfigurationWarning> expected{
      {dir / "keldo.conf", 0, "", "cannot be read: Permission denied"}};
  EXPECT_EQ(settings.warnings(), expected);
  EXPECT_EQ(settings.Get("KELDO_ESCP"), nullptr);
}

TEST(UserConfigurationFile, IsInXdgConfigHomeElseInTheHomesConfig) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<std::string> expected;
  };
  for (const Case& c : {
           Case{{{"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/ann"}},
                "/x/config/keldo/keldo.conf"},
           Case{{{"HOME", "/home/ann"}}, "/home/ann/.config/keldo/keldo.conf"},
           Case{{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}},
                "/home/ann/.config/keldo/keldo.conf"},
           // a relative XDG_CONFIG_HOME is not a place, by the XDG base directory rules
           Case{{{"XDG_CONFIG_HOME", "config"}, {"HOME", "/home/ann"}},
                "/home/ann/.config/keldo/keldo.conf"},
           Case{{}, std::nullopt},
           Case{{{"HOME", ""}}, std::nullopt},
       }) {
    EXPECT_EQ(UserConfigurationFile(EnvironmentOf(c.environment)), c.expected);
  }
}

TEST(SettingsReport, GivesEachSettingItsValueShownSafelyAndWhereItCameFrom) {
  test::TempDir dir;
  test::WriteFile(dir / "system.conf", "KELDO_PRN=/dev/usb/lp0\nKELDO_ESCP=western\n");
  test::WriteFile(dir / "user.conf", "\n# the label printer\nKELDO_PRN=socket://labels:9100/\n");
  const EnvironmentSettings settings(
      EnvironmentOf({{"KELDO_CARRIAGE", "8"}, {"KELDO_CHECK", "mod\x1b[31m43"}}),
      {dir / "system.conf", dir / "user.conf"});
  EXPECT_EQ(SettingsReport(settings, "UTF-8"),
            "KELDO_PRN=socket://labels:9100/ (from " + (dir / "user.conf") +
                ", line 3)\n"
                "KELDO_PORT is unset (prn: the lines join the KELDO_PRN stream)\n"
                "KELDO_ESCP=western (from " +
                (dir / "system.conf") +
                ", line 2)\n"
                "KELDO_CHECK=mod\\x1B[31m43 (from the environment)\n"
                "KELDO_CODE39 is unset (the standard character set)\n"
                "KELDO_DATA_ENCODING is unset (CP932)\n"
                "KELDO_CONSOLE_ENCODING is unset (the locale's character set, else UTF-8)\n"
                "KELDO_CARRIAGE=8 (from the environment)\n"
                "KELDO_ROW_PITCH is unset (rows one after another)\n"
                "KELDO_PAGE_LENGTH is unset (no form length)\n"
                "KELDO_CSV_COLUMN is unset (a data file, not CSV)\n"
                "KELDO_CSV_HEADER is unset (no header row unless a column is named)\n"
                "KELDO_CSV_COUNT is unset (one label a record)\n");
}

TEST(SettingsReport, NeverShowsAPrintersPassword) {
  const EnvironmentSettings settings(
      EnvironmentOf({{"KELDO_PRN", "ipps://ann:secret@printer/ipp/print"}}), {});
  const std::string report = SettingsReport(settings, "UTF-8");
  EXPECT_EQ(report.substr(0, report.find('\n')),
            "KELDO_PRN=ipps://ann:***@printer/ipp/print (from the environment)");
  EXPECT_EQ(report.find("secret"), std::string::npos);
}

TEST(ShownWarning, NamesTheFileTheLineAndTheNameShownSafely) {
  EXPECT_EQ(ShownWarning({"/etc/keldo/keldo.conf", 4, "KELDO_\x1b", "no such setting"}, "UTF-8"),
            "/etc/keldo/keldo.conf:4: KELDO_\\x1B: no such setting");
  EXPECT_EQ(
      ShownWarning({"/home/ann/.config/keldo/keldo.conf", 0, "", "cannot be read: x"}, "UTF-8"),
      "/home/ann/.config/keldo/keldo.conf: cannot be read: x");
}

}  // namespace
}  // namespace keldo
