#pragma once

#include <pappl/pappl.h>

#include <string>
#include <string_view>

namespace keldo {

// The languages of the web pages' labels, as PAPPL's string resources hold them.
enum class LabelLanguage { kEnglish, kJapanese };

// A web page's label: the key PAPPL looks up (an attribute name, ATTRIBUTE.KEYWORD, a driver's
// description) and its text in each language, UTF-8.
struct Label {
  std::string_view key;
  std::string_view english;
  std::string_view japanese;
};

// The label of a key in a language; empty when it has none.
std::string_view LabelOf(std::string_view key, LabelLanguage language);

// A strings file ("key" = "text"; a line) of every label in a language, for
// papplSystemAddStringsData; built once, it lives as long as the program.
const char* StringsOf(LabelLanguage language);

// The strings of both languages as the system's string resources (/en.strings, /ja.strings).
void AddKeldoStrings(pappl_system_t* system);

// One line of a strings file, its quotes and backslashes escaped.
std::string StringsLine(std::string_view key, std::string_view text);

}  // namespace keldo
