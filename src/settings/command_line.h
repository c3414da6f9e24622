#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/argument_warnings.h"
#include "settings/settings.h"

namespace keldo {

// The words that ask for help or the version when they stand alone: each of them alone would
// give a job of no use (no bars, or a barcode of start and stop only).
enum class HelpWord { kNone, kHelp, kVersion };

// The switches of the command line: one argument is one switch, since the shell has already cut
// the line that the old system cut at its blanks. Read once, at the start: nothing in it waits
// for the platform.
struct CommandLine {
  static constexpr int kSwitches = 10;

  ParameterList parameters;  // slots 0 to 9, each prepared; the eleventh stays empty
  int switches = 0;          // how many slots were filled; none: the dialogue
  // The data file's name as the user wrote it, with its letters in the case written: the name
  // that the last F switch gives, for diagnostics.
  std::string data_file_written;
  // The argument that the last F switch stands in (its index); none without an F switch. A front
  // door that shows the arguments otherwise than it opens them takes the name shown from it.
  std::optional<std::size_t> data_file_argument;
  // What keldo warns about before it reads the switches, in the order of the arguments: an
  // argument that selects no switch, a blank inside an argument before what reads as another
  // switch, what a CR or NUL cut off, an eleventh switch.
  std::vector<ArgumentWarning> warnings;
  // Whether the arguments are one help or version word alone (its blanks aside).
  HelpWord help_word = HelpWord::kNone;
};

// One argument by the command-tail rules: its leading and trailing blanks dropped, ASCII letters
// upper-cased except the second byte of a Shift-JIS double-byte character. Blanks inside stay.
std::string PreparedSwitch(std::string_view argument);

// The switches of the arguments (CP932). Empty and all-blank arguments are passed over; a CR or
// NUL ends its own argument, as it ended the old command tail; at most ten are read.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The data file's name as the F switch in this argument (CP932) writes it.
std::string DataFileWritten(std::string_view argument);

}  // namespace keldo
