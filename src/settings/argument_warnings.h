#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// A warning about the program's arguments, kept as its parts until the run writes it: only then,
// with the files at hand, can it say whether an argument that selects no switch names a file.
struct ArgumentWarning {
  enum class Kind {
    kSelectsNoSwitch,    // argument: passed over, as it selects no switch
    kBlankBeforeSwitch,  // argument: one switch, its blank before what reads as another (second)
    kCutOff,             // argument: ended by a CR or NUL (end), what it cut off: second
    kPastTenSwitches,    // argument: the eleventh switch, passed over with those after it
  };
  Kind kind;
  std::string argument;  // CP932, without its leading and trailing blanks
  std::string first{};   // kBlankBeforeSwitch: the switch before the blank, without blanks
  std::string second{};  // kBlankBeforeSwitch: from the second switch on; kCutOff: what was cut off
  char end = '\r';       // kCutOff: the byte that ended the argument, a CR or a NUL

  bool operator==(const ArgumentWarning&) const = default;
};

// Whether a data file of that name (CP932, as an F switch gives it) exists, for the warning about
// an argument that selects no switch: it may have been meant as the data file's name.
using NamesFile = std::function<bool(std::string_view name)>;

// The warning's text (CP932, shown safely). names_file unset: no argument names a file.
std::string WarningText(const ArgumentWarning& warning, const NamesFile& names_file = {});

// The texts of the warnings, in their order.
std::vector<std::string> WarningTexts(const std::vector<ArgumentWarning>& warnings,
                                      const NamesFile& names_file = {});

}  // namespace keldo
