#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_options.h"

namespace keldo {

// A keyword an option may take, and the value of the driver's option it stands for.
struct KeywordChoice {
  std::string_view keyword;  // the IPP keyword
  std::string_view value;    // the driver option's value (kFilterOptions' choices)
};

// One of keldo's settings as an IPP attribute of the printer: the printer's default is
// NAME-default, a job's own value NAME. A whole number within a range, a keyword, or a text (a
// value that is a number or a name, empty when unset).
enum class OptionKind { kNumber, kKeyword, kText };

struct PrinterOption {
  std::string_view name;     // the IPP attribute
  std::string_view keyword;  // the driver's option in kFilterOptions
  std::string_view label;    // English, for the web pages
  int lower = 0;
  int upper = 0;
  int default_number = 0;
  std::span<const KeywordChoice> choices = {};  // empty: a whole number or a text
  std::string_view default_keyword = {};
  bool text = false;  // a text, whatever it holds: keldo judges it
  bool csv = false;   // how a CSV document is read, for text/csv jobs only

  OptionKind Kind() const {
    if (text) return OptionKind::kText;
    return choices.empty() ? OptionKind::kNumber : OptionKind::kKeyword;
  }
};

inline constexpr KeywordChoice kEscpSetupChoices[] = {{"japanese", "japanese"},
                                                      {"western", "western"}};
inline constexpr KeywordChoice kCheckChoiceKeywords[] = {{"none", "none"}, {"mod43", "mod43"}};
inline constexpr KeywordChoice kFullAsciiKeywords[] = {{"off", "off"}, {"on", "on"}};
inline constexpr KeywordChoice kEncodingKeywords[] = {
    {"cp932", "CP932"}, {"utf-8", "UTF-8"}, {"euc-jp", "EUC-JP"}};
inline constexpr KeywordChoice kCsvHeaderKeywords[] = {{"off", "off"}, {"on", "on"}};

// keldo's settings as printer defaults and job options, with keldo's own defaults. A data file's
// own parameter lines still win over them, as they win over keldo's switches.
inline constexpr PrinterOption kPrinterOptions[] = {
    {"keldo-bar-height", "H", "Bar height (printer lines)", 1, 99, 3},
    {"keldo-narrow-width", "N", "Narrow element width (dots)", 1, 20, 2},
    {"keldo-show-digits", "S", "Text line above the bars (1: shown)", 0, 1, 1},
    {"keldo-margin", "K", "Left margin (columns)", 0, 200, 6},
    {"keldo-codes-per-row", "R", "Barcodes per row (0: as many as fit)", 0, 99, 0},
    {"keldo-escp-setup", "EscpSetup", "ESC/P set-up", 0, 0, 0, kEscpSetupChoices, "japanese"},
    {"keldo-check-character", "CheckCharacter", "Check character", 0, 0, 0, kCheckChoiceKeywords,
     "none"},
    {"keldo-full-ascii", "FullAscii", "Full ASCII", 0, 0, 0, kFullAsciiKeywords, "off"},
    {"keldo-data-encoding", "DataEncoding", "Data file encoding", 0, 0, 0, kEncodingKeywords,
     "cp932"},
    {"keldo-csv-column",
     "CsvColumn",
     "CSV column (number, or name in the header row)",
     0,
     0,
     0,
     {},
     {},
     true,
     true},
    {"keldo-csv-header", "CsvHeader", "CSV header row (on: skipped)", 0, 0, 0, kCsvHeaderKeywords,
     "off", false, true},
    {"keldo-csv-count",
     "CsvCount",
     "CSV labels of each record (a number, or the column that holds it)",
     0,
     0,
     0,
     {},
     {},
     true,
     true},
};

// A job's value of an option, by IPP attribute name (the job's own or the printer's default).
struct JobValue {
  std::string name;
  std::string value;
};

// keldo's own default of an option as its IPP value: the number, the keyword, or empty.
std::string BuiltInDefaultOf(const PrinterOption& option);

// The printer's defaults (by option name) that a job does not give itself, for the job's values:
// PAPPL 1.3.1 gives a job only its own values of vendor options (it looks for NAME-default among
// the job's attributes, not the printer's). A default that is keldo's own is left out, so that a
// printer whose defaults are untouched prints as keldo without switches.
std::vector<JobValue> PrinterDefaultsFor(const std::vector<JobValue>& given,
                                         const std::vector<JobValue>& printer_defaults);

// The driver options' values of a job's values. A value outside its range, or not one of its
// keywords, is passed over with a warning (keldo's own default then holds); an empty text is
// unset. The options of CSV documents are left out unless csv is true.
std::vector<OptionValue> DriverValuesOf(const std::vector<JobValue>& values,
                                        std::vector<std::string>& warnings, bool csv = false);

}  // namespace keldo
