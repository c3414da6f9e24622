#include "settings/argument_warnings.h"

#include <cstddef>

#include "platform/safe_text.h"
#include "settings/command_line.h"

namespace keldo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// An argument that selects no switch, with the switch that would have used it: F for a file's
// name ("-" is standard input), else D.
std::string NoSwitchText(std::string_view argument, const NamesFile& names_file) {
  const bool file = argument == "-" || ReadsAsFileName(argument) ||
                    (names_file && names_file(PreparedSwitch(argument)));
  std::string text = "\"";
  text.append(SafeText(argument));
  text.append("\" selects no switch and is passed over: \"");
  text.append(SafeText(std::string(file ? "F" : "D").append(argument)));
  text.append("\" would print ");
  if (!file) {
    text.append("the datum ").append(SafeText(PreparedSwitch(argument)));
  } else if (argument == "-") {
    text.append("the data file from standard input");
  } else {
    text.append("the data file ").append(SafeText(argument));
  }
  return text;
}

// Appended piece by piece: g++ 12 warns falsely on a chain of string concatenations.
std::string BlankBeforeSwitchText(const ArgumentWarning& warning) {
  std::string text = "\"";
  text.append(SafeText(warning.argument));
  text.append("\" is one switch, its blanks part of its value; two switches are two ");
  text.append("arguments: \"");
  text.append(SafeText(warning.first));
  text.append("\" \"");
  text.append(SafeText(warning.second));
  text.append("\"");
  return text;
}

std::string CutOffText(const ArgumentWarning& warning) {
  std::string text = "\"";
  text.append(SafeText(warning.argument));
  text.append(warning.end == '\r' ? "\": a carriage return" : "\": a NUL byte");
  text.append(" ends the argument: \"");
  text.append(SafeText(warning.second));
  text.append("\" after it is passed over");
  return text;
}

}  // namespace

std::string WarningText(const ArgumentWarning& warning, const NamesFile& names_file) {
  switch (warning.kind) {
    case ArgumentWarning::Kind::kSelectsNoSwitch: return NoSwitchText(warning.argument, names_file);
    case ArgumentWarning::Kind::kBlankBeforeSwitch: return BlankBeforeSwitchText(warning);
    case ArgumentWarning::Kind::kCutOff: return CutOffText(warning);
    case ArgumentWarning::Kind::kPastTenSwitches:
      return "at most ten switches are read: \"" + SafeText(warning.argument) +
             "\" and those after it are passed over";
  }
  return {};
}

std::vector<std::string> WarningTexts(const std::vector<ArgumentWarning>& warnings,
                                      const NamesFile& names_file) {
  std::vector<std::string> texts;
  texts.reserve(warnings.size());
  for (const ArgumentWarning& warning : warnings) texts.push_back(WarningText(warning, names_file));
  return texts;
}

}  // namespace keldo
