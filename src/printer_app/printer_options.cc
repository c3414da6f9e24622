/*
 * Looks up keldo's settings in a job's values and turns them into the driver's options. Values are
 * matched by IPP name against kPrinterOptions, whose order the results follow, so names the table
 * lacks drop out silently. PrinterDefaultsFor picks the printer defaults a job still needs, and
 * DriverValuesOf checks values by the option's kind and swaps IPP names and keywords for the
 * driver's own.
 */
#include "printer_app/printer_options.h"

#include <charconv>

namespace keldo {
namespace {

// The first of several values with the same name wins. The pointer points into the vector, so it
// holds only while the vector is unchanged.
const JobValue* Find(const std::vector<JobValue>& values, std::string_view name) {
  for (const JobValue& value : values) {
    if (value.name == name) return &value;
  }
  return nullptr;
}

bool InRange(const PrinterOption& option, std::string_view text) {
  int number = 0;
  // from_chars takes no leading blank or plus sign and reports overflow as an error; the end check
  // refuses trailing characters. For keldo-bar-height "12" passes, while "12x", "" and "100"
  // (upper is 99) do not.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && number >= option.lower &&
         number <= option.upper;
}

const KeywordChoice* ChoiceOf(const PrinterOption& option, std::string_view text) {
  for (const KeywordChoice& choice : option.choices) {
    if (choice.keyword == text) return &choice;
  }
  return nullptr;
}

}  // namespace

std::string BuiltInDefaultOf(const PrinterOption& option) {
  switch (option.Kind()) {
    case OptionKind::kNumber: return std::to_string(option.default_number);
    case OptionKind::kKeyword: return std::string(option.default_keyword);
    case OptionKind::kText: return "";
  }
  return "";
}

std::vector<JobValue> PrinterDefaultsFor(const std::vector<JobValue>& given,
                                         const std::vector<JobValue>& printer_defaults) {
  std::vector<JobValue> defaults;
  for (const PrinterOption& option : kPrinterOptions) {
    if (Find(given, option.name) != nullptr) continue;
    const JobValue* printer = Find(printer_defaults, option.name);
    // The comparison is on text: a keldo-bar-height default of "3" equals the built-in one and is
    // left out, "5" is handed on. An empty text default is left out the same way.
    if (printer != nullptr && printer->value != BuiltInDefaultOf(option)) {
      defaults.push_back(*printer);
    }
  }
  return defaults;
}

std::vector<OptionValue> DriverValuesOf(const std::vector<JobValue>& values,
                                        std::vector<std::string>& warnings, bool csv) {
  std::vector<OptionValue> driver_values;
  for (const PrinterOption& option : kPrinterOptions) {
    // Skipped before the lookup, so a CSV option given to another kind of job raises no warning.
    if (option.csv && !csv) continue;
    const JobValue* given = Find(values, option.name);
    if (given == nullptr) continue;
    if (option.Kind() == OptionKind::kText) {
      if (!given->value.empty())
        driver_values.push_back({std::string(option.keyword), given->value});
    } else if (option.Kind() == OptionKind::kNumber) {
      if (InRange(option, given->value)) {
        driver_values.push_back({std::string(option.keyword), given->value});
      } else {
        warnings.push_back("option " + std::string(option.name) + "=" + given->value +
                           " is not a whole number from " + std::to_string(option.lower) + " to " +
                           std::to_string(option.upper) + ": passed over");
      }
    } else if (const KeywordChoice* choice = ChoiceOf(option, given->value)) {
      // The driver gets the choice's value, not the keyword: "cp932" goes on as "CP932".
      driver_values.push_back({std::string(option.keyword), std::string(choice->value)});
    } else {
      warnings.push_back("option " + std::string(option.name) + "=" + given->value +
                         " is not one of its keywords: passed over");
    }
  }
  return driver_values;
}

}  // namespace keldo
