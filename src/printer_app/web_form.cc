/*
 * Judges a submitted form before it is used: the size of the request, the length of the data's
 * lines and the option fields. Option values are tried on DriverValuesOf, so that form and job
 * share one set of rules, and a warning there counts as a refusal here.
 */
#include "printer_app/web_form.h"

#include <algorithm>

namespace keldo {
namespace {

// A value the option takes, judged as a job's value is (see DriverValuesOf).
bool Takes(const PrinterOption& option, const std::string& value) {
  std::vector<std::string> warnings;
  DriverValuesOf({{std::string(option.name), value}}, warnings);
  return warnings.empty();
}

}  // namespace

LimitBreach BodyBreach(std::optional<std::uint64_t> content_length, const DataLimits& limits) {
  if (!content_length) return LimitBreach::kNoLength;
  // The limit itself is still allowed: with kWebLimits 2097152 bytes pass and 2097153 do not.
  return *content_length > limits.body ? LimitBreach::kBodyTooLarge : LimitBreach::kNone;
}

LimitBreach LineBreach(std::string_view data, const DataLimits& limits) {
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    // The CR is taken off before measuring, so a line of exactly limits.line bytes followed by CR
    // LF passes.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > limits.line) return LimitBreach::kLineTooLong;
    // The last line may lack its LF; it has been measured by this point.
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
  return LimitBreach::kNone;
}

FormOptions OptionsOfForm(const FormFields& form, std::span<const std::string> offered) {
  FormOptions options;
  for (const PrinterOption& option : kPrinterOptions) {
    // A field for an option the printer does not offer is ignored, neither taken nor reported as a
    // fault.
    if (std::find(offered.begin(), offered.end(), option.name) == offered.end()) continue;
    const auto field = form.find(option.name);
    if (field == form.end()) continue;
    if (option.Kind() == OptionKind::kText && field->second.empty()) continue;  // not given
    if (Takes(option, field->second)) {
      options.values.push_back({std::string(option.name), field->second});
    } else {
      // The pointer refers to an entry of the constant table kPrinterOptions, so it stays valid
      // after the return.
      options.faults.push_back({&option, field->second});
    }
  }
  return options;
}

std::string PreselectedValue(const PrinterOption& option,
                             std::optional<std::string> printer_default) {
  if (printer_default && Takes(option, *printer_default)) return *printer_default;
  return BuiltInDefaultOf(option);
}

}  // namespace keldo
