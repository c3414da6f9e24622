#include "settings/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/safe_text.h"
#include "platform/shift_jis.h"
#include "settings/options.h"
#include "settings/switches.h"

namespace keldo {
namespace {

// The argument without its leading and trailing blanks; a tab is no blank here, as in the tail.
std::string_view Trimmed(std::string_view argument) {
  const std::size_t first = argument.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return argument.substr(first, argument.find_last_not_of(' ') - first + 1);
}

// The switch letter and value after one "/" or "-", as the switches are applied.
std::string_view WithoutPrefix(std::string_view text) {
  if (!text.empty() && (text[0] == '/' || text[0] == '-')) text.remove_prefix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as a numeric switch's value begins: a digit (full-width ones too), &H or &O, or a sign
// or point before a digit.
bool BeginsNumber(std::string_view value) {
  if (value.empty()) return false;
  if (IsDigit(value[0]) || value[0] == '&') return true;
  if (StartsWithFullWidthDigit(value)) return true;
  return (value[0] == '+' || value[0] == '-' || value[0] == '.') && value.size() >= 2 &&
         IsDigit(value[1]);
}

// A word that the old command tail would have read as a switch of its own.
bool ReadsAsSwitch(std::string_view word) {
  word = WithoutPrefix(word);
  if (word.size() < 2) return false;
  const std::string_view value = word.substr(1);
  const Switch* selected = SwitchOf(word[0]);
  if (selected == nullptr) return false;
  return selected->text != nullptr || BeginsNumber(value);
}

// The warning for an argument whose blank stands before what reads as a second switch: the user
// may have meant two arguments. Each run of blanks and each word is looked at once.
std::string SplitWarning(std::string_view argument) {
  for (std::size_t blank = argument.find(' '); blank != std::string_view::npos;) {
    const std::size_t word = argument.find_first_not_of(' ', blank);
    if (word == std::string_view::npos) break;
    const std::size_t word_end = argument.find(' ', word);
    if (ReadsAsSwitch(argument.substr(word, word_end - word))) {
      // Appended piece by piece: g++ 12 warns falsely on a chain of string concatenations.
      std::string warning = "\"";
      warning.append(SafeText(argument));
      warning.append("\" is one switch, its blanks part of its value; two switches are two ");
      warning.append("arguments: \"");
      warning.append(SafeText(Trimmed(argument.substr(0, blank))));
      warning.append("\" \"");
      warning.append(SafeText(argument.substr(word)));
      warning.append("\"");
      return warning;
    }
    blank = word_end;
  }
  return {};
}

// A name that reads like a file's rather than a datum: a path from here or home, or an
// extension of up to four letters and digits with a letter among them (labels.txt, but not 1.5).
bool ReadsAsFileName(std::string_view name) {
  if (name.starts_with("./") || name.starts_with("../") || name.starts_with("~/")) return true;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (extension.empty() || extension.size() > 4) return false;
  bool letter = false;
  for (const char c : extension) {
    const bool is_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!is_letter && !IsDigit(c)) return false;
    letter = letter || is_letter;
  }
  return letter;
}

// The warning for an argument that selects no switch, with the switch that would have used it:
// F for a file's name ("-" is standard input), else D.
std::string NoSwitchWarning(std::string_view argument, const NamesFile& names_file) {
  const bool file = argument == "-" || ReadsAsFileName(argument) ||
                    (names_file && names_file(PreparedSwitch(argument)));
  std::string warning = "\"";
  warning.append(SafeText(argument));
  warning.append("\" selects no switch and is passed over: \"");
  warning.append(SafeText(std::string(file ? "F" : "D").append(argument)));
  warning.append("\" would print ");
  if (!file) {
    warning.append("the datum ").append(SafeText(PreparedSwitch(argument)));
  } else if (argument == "-") {
    warning.append("the data file from standard input");
  } else {
    warning.append("the data file ").append(SafeText(argument));
  }
  return warning;
}

// The warning for what a CR or NUL cut off the end of an argument, when it holds more than blanks.
std::string CutOffWarning(std::string_view whole, std::size_t cut) {
  const std::string_view cut_off = Trimmed(whole.substr(cut + 1));
  if (cut_off.empty()) return {};
  std::string warning = "\"";
  warning.append(SafeText(Trimmed(whole)));
  warning.append(whole[cut] == '\r' ? "\": a carriage return" : "\": a NUL byte");
  warning.append(" ends the argument: \"");
  warning.append(SafeText(cut_off));
  warning.append("\" after it is passed over");
  return warning;
}

}  // namespace

std::string PreparedSwitch(std::string_view argument) {
  std::string prepared(Trimmed(argument));
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const auto byte = static_cast<unsigned char>(prepared[i]);
    if (IsSjisLeadByte(byte)) {
      ++i;  // the pair is copied unchanged
    } else if (byte >= 'a' && byte <= 'z') {
      prepared[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return prepared;
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments,
                            const NamesFile& names_file) {
  CommandLine line;
  for (const std::string& whole : arguments) {
    const std::size_t cut = std::string_view(whole).find_first_of(std::string_view("\r\0", 2));
    const std::string_view argument = Trimmed(std::string_view(whole).substr(0, cut));
    if (!argument.empty()) {
      if (line.switches == CommandLine::kSwitches) {
        line.warnings.push_back("at most ten switches are read: \"" + SafeText(argument) +
                                "\" and those after it are passed over");
        break;
      }
      line.parameters[line.switches] = PreparedSwitch(argument);
      if (!SelectsSwitch(line.parameters[line.switches])) {
        line.warnings.push_back(NoSwitchWarning(argument, names_file));
      }
      ++line.switches;
      const std::string_view written = WithoutPrefix(argument);
      if (written.starts_with('F') || written.starts_with('f')) {
        line.data_file_written = std::string(written.substr(1));  // the last F switch wins
      }
      if (std::string warning = SplitWarning(argument); !warning.empty()) {
        line.warnings.push_back(std::move(warning));
      }
    }
    if (cut != std::string_view::npos) {
      if (std::string warning = CutOffWarning(whole, cut); !warning.empty()) {
        line.warnings.push_back(std::move(warning));
      }
    }
  }
  return line;
}

HelpWord HelpWordOf(const std::vector<std::string>& arguments) {
  static constexpr std::array<std::string_view, 8> kHelpWords = {"-h", "-H", "/h",   "/H",
                                                                 "-?", "/?", "help", "-help"};
  static constexpr std::array<std::string_view, 5> kVersionWords = {"-v", "-V", "/v", "version",
                                                                    "-version"};
  std::string_view only;
  int count = 0;
  for (const std::string& argument : arguments) {
    const std::string_view word = Trimmed(argument);
    if (word.empty()) continue;
    only = word;
    ++count;
  }
  if (count != 1) return HelpWord::kNone;
  if (std::ranges::find(kHelpWords, only) != kHelpWords.end()) return HelpWord::kHelp;
  if (std::ranges::find(kVersionWords, only) != kVersionWords.end()) return HelpWord::kVersion;
  return HelpWord::kNone;
}

}  // namespace keldo
