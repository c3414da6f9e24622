#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// Something in a configuration file that keldo passes over, for a warning.
struct ConfigurationWarning {
  std::string file;
  int line = 0;         // 0: the file as a whole (it cannot be read)
  std::string subject;  // the file's own bytes concerned (a name), shown safely when written
  std::string reason;   // keldo's English text
  bool operator==(const ConfigurationWarning&) const = default;
};

// One setting of a configuration file.
struct ConfigurationEntry {
  std::string name;
  std::string value;
  int line = 0;
  bool operator==(const ConfigurationEntry&) const = default;
};

struct ConfigurationText {
  std::vector<ConfigurationEntry> entries;  // in the order of the file
  std::vector<ConfigurationWarning> warnings;
};

// Reads the lines of a configuration file: "NAME=value" (blanks around the name and the value
// left out, a value wholly in double or single quotes loses them), blank lines and lines that
// begin with "#". known: whether a name is one of keldo's settings; an unknown name and any other
// line are warnings. Lines end in LF or CR LF.
ConfigurationText ParseConfiguration(std::string_view text, const std::string& file,
                                     bool (*known)(std::string_view name));

// The text of a configuration file, or none: a file that does not exist is none without a word;
// one that cannot be read (or is not a regular file, or is longer than kConfigurationLimit) is
// a warning.
inline constexpr std::size_t kConfigurationLimit = 64 * 1024;
bool ReadConfigurationFile(const std::string& path, std::string& text,
                           std::vector<ConfigurationWarning>& warnings);

}  // namespace keldo
