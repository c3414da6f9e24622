#pragma once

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
  // What keldo warns about before it reads the switches (CP932, shown safely): a blank inside an
  // argument before what reads as another switch, an eleventh switch.
  std::vector<std::string> warnings;
};

// One argument by the command-tail rules: its leading and trailing blanks dropped, ASCII letters
// upper-cased except the second byte of a Shift-JIS double-byte character. Blanks inside stay.
std::string PreparedSwitch(std::string_view argument);

// The switches of the arguments (CP932). Empty and all-blank arguments are passed over; a CR or
// NUL ends the command line there, as it ended the old command tail; at most ten are read.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The words that ask for help or the version when they stand alone: each of them alone would
// give a job of no use (no bars, or a barcode of start and stop only).
enum class HelpWord { kNone, kHelp, kVersion };
// arguments: those that are not Linux options; empty and all-blank ones are passed over.
HelpWord HelpWordOf(const std::vector<std::string>& arguments);

}  // namespace keldo
