#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/configuration_file.h"

namespace keldo {

// A setting of the keldo command: its name in the environment and in the configuration files,
// and what it is when unset.
struct SettingName {
  std::string_view name;
  std::string_view unset;
};

// keldo's settings, in the order that --settings lists them; a new setting is a new row.
inline constexpr SettingName kSettingNames[] = {
    {"KELDO_PRN", "keldo.prn in the current directory"},
    {"KELDO_PORT", "prn: the lines join the KELDO_PRN stream"},
    {"KELDO_ESCP", "japanese"},
    {"KELDO_CHECK", "no check character"},
    {"KELDO_CODE39", "the standard character set"},
    {"KELDO_DATA_ENCODING", "CP932"},
    {"KELDO_CONSOLE_ENCODING", "the locale's character set, else UTF-8"},
    {"KELDO_CARRIAGE", "13.6 inches"},
    {"KELDO_ROW_PITCH", "rows one after another"},
    {"KELDO_PAGE_LENGTH", "no form length"},
    {"KELDO_CSV_COLUMN", "a data file, not CSV"},
    {"KELDO_CSV_HEADER", "no header row unless a column is named"},
    {"KELDO_CSV_COUNT", "one label a record"},
};

bool IsSettingName(std::string_view name);

// Where a setting's value came from.
struct SettingSource {
  enum class Kind { kDefault, kEnvironment, kFile };
  Kind kind = Kind::kDefault;
  std::string file;  // kFile: the file and its line
  int line = 0;
};

struct SettingValue {
  std::optional<std::string> value;  // none: unset
  SettingSource source;
};

// The settings of one run of the keldo command, read once at its start: each from the
// environment (set, even to nothing), else the last line that sets it in the user's
// configuration file, else in the system's, else unset.
class EnvironmentSettings {
 public:
  // environment: the value of a variable, null when it is unset. files: the configuration files,
  // the one that yields first (the system's) first.
  using Environment = std::function<const char*(const char* name)>;
  EnvironmentSettings(const Environment& environment, const std::vector<std::string>& files);

  // The settings of this process: its environment, the system's file (a parameter, so that tests
  // never read the real one) and the user's (UserConfigurationFile).
  static EnvironmentSettings OfProcess(const std::string& system_file);

  // The value as getenv gives it: null when unset.
  const char* Get(std::string_view name) const;
  const SettingValue& Of(std::string_view name) const;
  // What the files held that keldo passed over, in the order of the files.
  const std::vector<ConfigurationWarning>& warnings() const { return warnings_; }

 private:
  std::vector<SettingValue> values_;  // one for each row of kSettingNames
  std::vector<ConfigurationWarning> warnings_;
};

// The user's configuration file: $XDG_CONFIG_HOME/keldo/keldo.conf, or ~/.config/keldo/keldo.conf
// when XDG_CONFIG_HOME is unset, empty or not an absolute path; none without a home.
std::optional<std::string> UserConfigurationFile(
    const EnvironmentSettings::Environment& environment);

// A warning about a configuration file, as Diagnostics writes it: "FILE:LINE: NAME: REASON"
// (CP932, the file's name and the name shown safely).
std::string ShownWarning(const ConfigurationWarning& warning, const std::string& console_encoding);

// What --settings prints: each setting with its value (shown safely) and where it came from, one
// a line, in the console encoding.
std::string SettingsReport(const EnvironmentSettings& settings,
                           const std::string& console_encoding);

}  // namespace keldo
