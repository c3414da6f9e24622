#include "settings/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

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
std::optional<ArgumentWarning> BlankBeforeSwitch(std::string_view argument) {
  for (std::size_t blank = argument.find(' '); blank != std::string_view::npos;) {
    const std::size_t word = argument.find_first_not_of(' ', blank);
    if (word == std::string_view::npos) break;
    const std::size_t word_end = argument.find(' ', word);
    if (ReadsAsSwitch(argument.substr(word, word_end - word))) {
      return ArgumentWarning{.kind = ArgumentWarning::Kind::kBlankBeforeSwitch,
                             .argument = std::string(argument),
                             .first = std::string(Trimmed(argument.substr(0, blank))),
                             .second = std::string(argument.substr(word))};
    }
    blank = word_end;
  }
  return std::nullopt;
}

// The warning for what a CR or NUL cut off the end of an argument, when it holds more than blanks.
std::optional<ArgumentWarning> CutOff(std::string_view whole, std::size_t cut) {
  const std::string_view cut_off = Trimmed(whole.substr(cut + 1));
  if (cut_off.empty()) return std::nullopt;
  return ArgumentWarning{.kind = ArgumentWarning::Kind::kCutOff,
                         .argument = std::string(Trimmed(whole)),
                         .second = std::string(cut_off),
                         .end = whole[cut]};
}

// Where a CR or NUL ends the argument; npos for neither.
std::size_t CutAt(std::string_view whole) {
  return whole.find_first_of(std::string_view("\r\0", 2));
}

HelpWord HelpWordOf(std::string_view word) {
  static constexpr std::array<std::string_view, 8> kHelpWords = {"-h", "-H", "/h",   "/H",
                                                                 "-?", "/?", "help", "-help"};
  static constexpr std::array<std::string_view, 5> kVersionWords = {"-v", "-V", "/v", "version",
                                                                    "-version"};
  if (std::ranges::find(kHelpWords, word) != kHelpWords.end()) return HelpWord::kHelp;
  if (std::ranges::find(kVersionWords, word) != kVersionWords.end()) return HelpWord::kVersion;
  return HelpWord::kNone;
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

std::string DataFileWritten(std::string_view argument) {
  const std::string_view written = WithoutPrefix(Trimmed(argument.substr(0, CutAt(argument))));
  return written.empty() ? std::string() : std::string(written.substr(1));
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // A help word counts alone: against every argument with more than blanks, before any cut.
  std::size_t words = 0;
  std::string_view only_word;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view whole = arguments[at];
    if (const std::string_view word = Trimmed(whole); !word.empty()) {
      only_word = word;
      ++words;
    }
    const std::size_t cut = CutAt(whole);
    const std::string_view argument = Trimmed(whole.substr(0, cut));
    if (!argument.empty()) {
      if (line.switches == CommandLine::kSwitches) {
        line.warnings.push_back(
            {.kind = ArgumentWarning::Kind::kPastTenSwitches, .argument = std::string(argument)});
        break;  // more than one word: no help word either
      }
      line.parameters[line.switches] = PreparedSwitch(argument);
      if (!SelectsSwitch(line.parameters[line.switches])) {
        line.warnings.push_back(
            {.kind = ArgumentWarning::Kind::kSelectsNoSwitch, .argument = std::string(argument)});
      }
      ++line.switches;
      const std::string_view written = WithoutPrefix(argument);
      if (written.starts_with('F') || written.starts_with('f')) {
        line.data_file_written = DataFileWritten(whole);  // the last F switch wins
        line.data_file_argument = at;
      }
      if (auto warning = BlankBeforeSwitch(argument)) line.warnings.push_back(std::move(*warning));
    }
    if (cut != std::string_view::npos) {
      if (auto warning = CutOff(whole, cut)) line.warnings.push_back(std::move(*warning));
    }
  }
  if (words == 1) line.help_word = HelpWordOf(only_word);
  return line;
}

}  // namespace keldo
