#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_error.h"
#include "printer_app/printer_options.h"

namespace keldo {

// The fields of a posted form by name, as PAPPL reads them (a file's field holds the path of the
// temporary file PAPPL saved it to).
using FormFields = std::map<std::string, std::string, std::less<>>;

// How much keldo's page takes. PAPPL 1.3.1 reads at most 2 MiB of a form's body and drops the
// rest without a word, so a larger request is refused before it is read; each line is held to
// keldo's string limit, as an item of a data file is.
struct DataLimits {
  std::uint64_t body = 0;
  std::size_t line = 0;
};
inline constexpr DataLimits kWebLimits = {std::uint64_t{2} << 20, kStringLimit};

// What is wrong with a request or its data, for the page's message.
enum class LimitBreach { kNone, kNoLength, kBodyTooLarge, kLineTooLong };

// A request of the given Content-Length (nullopt: the header is absent, as in a chunked body,
// whose size cannot be known before it is read).
LimitBreach BodyBreach(std::optional<std::uint64_t> content_length, const DataLimits& limits);
// The data's lines (ended by LF, a CR before it counted with the line).
LimitBreach LineBreach(std::string_view data, const DataLimits& limits);

// A value of the form that keldo's option does not take.
struct OptionFault {
  const PrinterOption* option;
  std::string value;
};

// The job values of the form's fields for keldo's options that the printer offers (by IPP
// attribute name). An option whose field is absent is left to the printer's default; a value
// outside the option's range or choices is a fault: the page says so and neither previews nor
// prints, rather than print with another value than was chosen.
struct FormOptions {
  std::vector<JobValue> values;
  std::vector<OptionFault> faults;
};
FormOptions OptionsOfForm(const FormFields& form, std::span<const std::string> offered);

// The printer's value of an option as the form preselects it: the given default when it is one
// the option takes, else keldo's own default.
std::string PreselectedValue(const PrinterOption& option,
                             std::optional<std::string> printer_default);

}  // namespace keldo
