// The keldo program's settings from its configuration files and its environment, and
// keldo --settings, as a user meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

// A user's home with a configuration directory, and a system file beside it.
struct Configured {
  // Declared before the two paths because their initialisers use it: members are built in
  // declaration order, so moving it below them would read it before it exists.
  test::TempDir dir;
  std::string system_file = dir / "etc-keldo.conf";
  std::string user_file = dir / "config/keldo/keldo.conf";

  Configured(const std::string& system_text, const std::string& user_text) {
    test::WriteFile(system_file, system_text);
    // The user file lies two levels down, so both directories are made before it is written.
    std::filesystem::create_directories(dir / "config/keldo");
    test::WriteFile(user_file, user_text);
  }

  // The run's working directory is dir, so a relative printer name such as user.prn ends up beside
  // the system file, where the tests look for it.
  test::ProcessResult Keldo(const std::vector<std::string>& args,
                            std::vector<std::string> env = {}) const {
    // The system file's path goes ahead of the switches under test.
    std::vector<std::string> arguments{system_file};
    arguments.insert(arguments.end(), args.begin(), args.end());
    // Inserted at the front, so an entry from the caller, such as KELDO_PRN=env.prn, comes after
    // the empty one of the same name. An empty variable counts as unset: the values in the files
    // still apply.
    env.insert(env.begin(),
               {"KELDO_PRN=", "KELDO_PORT=", "KELDO_ESCP=", "KELDO_CHECK=", "KELDO_CODE39=",
                "KELDO_DATA_ENCODING=", "KELDO_CONSOLE_ENCODING=", "KELDO_CARRIAGE=",
                "LC_ALL=C.UTF-8", "XDG_CONFIG_HOME=" + (dir / "config")});
    return test::RunProcess(KELDO_WITH_SYSTEM_FILE, arguments, env, dir.path());
  }
};

TEST(SettingsBinaryTest, TheUsersFileGivesADefaultPrinterOverTheSystemsAndTheEnvironmentOverBoth) {
  // Both files set KELDO_PRN but only the system's sets KELDO_ESCP, so the run shows that the
  // files are merged setting by setting and the user's does not replace the other as a whole.
  const Configured configured("KELDO_PRN=system.prn\nKELDO_ESCP=western\n",
                              "# the label printer\nKELDO_PRN=user.prn\n");
  // E1 asks for the ESC/P set-up, where western shows: bytes 2 to 5 of the usual ten are gone,
  // which leaves the six compared below.
  const auto from_files = configured.Keldo({"D1", "H1", "E1"});
  EXPECT_EQ(from_files.status, 0) << from_files.err;
  EXPECT_EQ(from_files.err, "");
  // The user's printer, with the system's ESC/P set-up (western: without FS S).
  EXPECT_TRUE(test::SameBytes(test::kSetupEscp.substr(0, 2) + test::kSetupEscp.substr(6),
                              test::ReadFile(configured.dir / "user.prn").substr(0, 6)));
  // The system's printer name is overridden, not used as a second output.
  EXPECT_FALSE(std::filesystem::exists(configured.dir / "system.prn"));

  const auto from_environment = configured.Keldo({"D1", "H1"}, {"KELDO_PRN=env.prn"});
  EXPECT_EQ(from_environment.status, 0) << from_environment.err;
  EXPECT_TRUE(std::filesystem::exists(configured.dir / "env.prn"));
}

TEST(SettingsBinaryTest, AMalformedLineIsAWarningAfterTheClearAndTheRunGoesOn) {
  const Configured configured("KELDO_PRINTER=lp0\n", "KELDO_PRN=out.prn\nnonsense\n");
  const auto result = configured.Keldo({"D1", "H1"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "keldo: warning: " + configured.system_file +
                            ":1: KELDO_PRINTER: no such setting\n"
                            "keldo: warning: " +
                            configured.user_file + ":2: not a setting (NAME=value)\n");
  EXPECT_TRUE(std::filesystem::exists(configured.dir / "out.prn"));
}

TEST(SettingsBinaryTest, SettingsPrintsEachValueAndWhereItCameFromWithoutPrinting) {
  const Configured configured("KELDO_PRN=/dev/usb/lp0\nKELDO_CODE39=full-ascii\n",
                              "\nKELDO_PRN=socket://labels:9100/\nKELDO_BOGUS=1\n");
  const auto result = configured.Keldo({"D1", "--settings"}, {"KELDO_CARRIAGE=8"});
  EXPECT_EQ(result.status, 0);
  // The report is compared whole, so its order is fixed too. A setting given in both files appears
  // once, with the value and the source that won, and the variables passed as empty are reported
  // as unset.
  EXPECT_EQ(result.out,
            "KELDO_PRN=socket://labels:9100/ (from " + configured.user_file +
                ", line 2)\n"
                "KELDO_PORT is unset (prn: the lines join the KELDO_PRN stream)\n"
                "KELDO_ESCP is unset (japanese)\n"
                "KELDO_CHECK is unset (no check character)\n"
                "KELDO_CODE39=full-ascii (from " +
                configured.system_file +
                ", line 2)\n"
                "KELDO_DATA_ENCODING is unset (CP932)\n"
                "KELDO_CONSOLE_ENCODING is unset (the locale's character set, else UTF-8)\n"
                "KELDO_CARRIAGE=8 (from the environment)\n"
                "KELDO_ROW_PITCH is unset (rows one after another)\n"
                "KELDO_PAGE_LENGTH is unset (no form length)\n"
                "KELDO_CSV_COLUMN is unset (a data file, not CSV)\n"
                "KELDO_CSV_HEADER is unset (no header row unless a column is named)\n"
                "KELDO_CSV_COUNT is unset (one label a record)\n");
  EXPECT_EQ(result.err,
            "keldo: warning: " + configured.user_file + ":3: KELDO_BOGUS: no such setting\n");
  // With the printer on standard output from a file, the report goes to standard error.
  const Configured to_pipe("", "KELDO_PRN=-\n");
  // Standard output is the printer's stream here, so it has to stay empty.
  const auto piped = to_pipe.Keldo({"--settings"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, "");
  // Twelve characters cover the name, the value and the blank after them; the source that follows
  // is not compared.
  EXPECT_EQ(piped.err.substr(0, 12), "KELDO_PRN=- ");
}

TEST(SettingsBinaryTest, AConsoleEncodingFromAFileShowsTheConsole) {
  // The encoding can only come from the file, since Keldo() passes the variable empty. Two kana
  // take four bytes in EUC-JP; in UTF-8 they would take six.
  const Configured configured("", "KELDO_CONSOLE_ENCODING=EUC-JP\nKELDO_PRN=out.prn\n");
  const auto result = configured.Keldo({"D1", "H1"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.substr(0, 4), "\xA5\xD7\xA5\xEA");  // "プリ" in EUC-JP
}

TEST(SettingsBinaryTest, HelpSaysWhereTheFilesAre) {
  const Configured configured("", "");
  const auto help = configured.Keldo({"--help"});
  EXPECT_EQ(help.status, 0);
  // The help names the standard path even though this run was given another system file.
  EXPECT_NE(help.out.find("/etc/keldo/keldo.conf"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("$XDG_CONFIG_HOME/keldo/keldo.conf (~/.config/keldo/keldo.conf)"),
            std::string::npos);
  EXPECT_NE(help.out.find("--settings"), std::string::npos);
}

}  // namespace
}  // namespace keldo
