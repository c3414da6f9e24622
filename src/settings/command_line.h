#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace keldo {

// The switches of the command line: one argument is one switch, since the shell has already cut
// the line that the old system cut at its blanks.
struct CommandLine {
  static constexpr int kSwitches = 10;

  ParameterList parameters;  // slots 0 to 9, each prepared; the eleventh stays empty
  int switches = 0;          // how many slots were filled; none: the dialogue
  // The data file's name as the user wrote it, with its letters in the case written: the name
  // that the last F switch gives, for diagnostics.
  std::string data_file_written;
  // What keldo warns about before it reads the switches (CP932, shown safely), in the order of
  // the arguments: an argument that selects no switch, a blank inside an argument before what
  // reads as another switch, what a CR or NUL cut off, an eleventh switch.
  std::vector<std::string> warnings;
};

// One argument by the command-tail rules: its leading and trailing blanks dropped, ASCII letters
// upper-cased except the second byte of a Shift-JIS double-byte character. Blanks inside stay.
std::string PreparedSwitch(std::string_view argument);

// Whether a data file of that name (CP932, as an F switch gives it) exists, for the warning about
// an argument that selects no switch: it may have been meant as the data file's name.
using NamesFile = std::function<bool(std::string_view name)>;

// The switches of the arguments (CP932). Empty and all-blank arguments are passed over; a CR or
// NUL ends its own argument, as it ended the old command tail; at most ten are read. names_file
// unset: no argument names a file.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                            const NamesFile& names_file = {});

// The words that ask for help or the version when they stand alone: each of them alone would
// give a job of no use (no bars, or a barcode of start and stop only).
enum class HelpWord { kNone, kHelp, kVersion };
// arguments: those that are not Linux options; empty and all-blank ones are passed over.
HelpWord HelpWordOf(const std::vector<std::string>& arguments);

}  // namespace keldo
