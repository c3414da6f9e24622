/*
 * Gathers keldo's settings into one value per row of kSettingNames, remembering where each came
 * from, and words them for warnings and for the settings report. Precedence comes purely from the
 * order of writing: files in the order given, then the environment, each replacing what was there.
 */
#include "platform/linux/environment_settings.h"

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "platform/linux/printer/printer_destinations.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

// The table's size stands for an unknown name, which is what IsSettingName and Of rely on.
std::size_t IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kSettingNames); ++i) {
    if (kSettingNames[i].name == name) return i;
  }
  return std::size(kSettingNames);
}

}  // namespace

bool IsSettingName(std::string_view name) { return IndexOf(name) < std::size(kSettingNames); }

EnvironmentSettings::EnvironmentSettings(const Environment& environment,
                                         const std::vector<std::string>& files)
    : values_(std::size(kSettingNames)) {
  for (const std::string& file : files) {
    std::string text;
    // A file that gives no text adds no values; any warning about it is already in warnings_.
    if (!ReadConfigurationFile(file, text, warnings_)) continue;
    ConfigurationText read = ParseConfiguration(text, file, IsSettingName);
    for (ConfigurationEntry& entry : read.entries) {
      // The parser lets through only names that IsSettingName accepts, so the index is in range.
      // Value and source are replaced together, so the report names the line that won.
      values_[IndexOf(entry.name)] = {std::move(entry.value),
                                      {SettingSource::Kind::kFile, file, entry.line}};
    }
    warnings_.insert(warnings_.end(), read.warnings.begin(), read.warnings.end());
  }
  for (std::size_t i = 0; i < std::size(kSettingNames); ++i) {
    const char* value = environment(std::string(kSettingNames[i].name).c_str());
    // Only null counts as unset: an empty variable still replaces a file's value. The text is
    // copied, so later changes to the environment do not reach it.
    if (value != nullptr) values_[i] = {value, {SettingSource::Kind::kEnvironment, "", 0}};
  }
}

EnvironmentSettings EnvironmentSettings::OfProcess(const std::string& system_file) {
  const Environment environment = [](const char* name) { return std::getenv(name); };
  std::vector<std::string> files{system_file};
  if (const auto user_file = UserConfigurationFile(environment)) files.push_back(*user_file);
  return EnvironmentSettings(environment, files);
}

const SettingValue& EnvironmentSettings::Of(std::string_view name) const {
  // An unknown name gives an index one past the end, and at() throws std::out_of_range.
  return values_.at(IndexOf(name));
}

const char* EnvironmentSettings::Get(std::string_view name) const {
  const SettingValue& setting = Of(name);
  // The pointer is into this object's own string, so it must not outlive the settings. An empty
  // value gives "", not null.
  return setting.value ? setting.value->c_str() : nullptr;
}

std::optional<std::string> UserConfigurationFile(
    const EnvironmentSettings::Environment& environment) {
  const char* config = environment("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/keldo/keldo.conf";
  const char* home = environment("HOME");
  // An empty HOME would otherwise give a path directly under the root directory.
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.config/keldo/keldo.conf";
}

std::string ShownWarning(const ConfigurationWarning& warning, const std::string& console_encoding) {
  std::string text = ShownSetting(warning.file, console_encoding);
  if (warning.line > 0) text.append(":").append(std::to_string(warning.line));
  if (!warning.subject.empty()) {
    text.append(": ").append(ShownSetting(warning.subject, console_encoding));
  }
  return text.append(": ").append(warning.reason);
}

std::string SettingsReport(const EnvironmentSettings& settings,
                           const std::string& console_encoding) {
  std::string report;
  for (const SettingName& row : kSettingNames) {
    const SettingValue& setting = settings.Of(row.name);
    report.append(row.name);
    if (!setting.value) {
      report.append(" is unset (").append(row.unset).append(")\n");
      continue;
    }
    // A printer's address may hold a password: a report to be shown never does.
    report.append("=").append(ShownSetting(WithoutPassword(*setting.value), console_encoding));
    // A setting with a value came from the environment or a file, never kDefault, so the other
    // branch always has a file and line to show.
    if (setting.source.kind == SettingSource::Kind::kEnvironment) {
      report.append(" (from the environment)\n");
    } else {
      report.append(" (from ")
          .append(ShownSetting(setting.source.file, console_encoding))
          .append(", line ")
          .append(std::to_string(setting.source.line))
          .append(")\n");
    }
  }
  // The values and names are CP932 by now; the report is read on the console.
  return EncodingConverter(console_encoding, "CP932", Unconvertible::kEscape).Convert(report);
}

}  // namespace keldo
