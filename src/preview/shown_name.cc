/*
 * Makes a name printable by converting it from the console encoding to CP932, passing it through
 * SafeText with a column limit, and converting the result back to the console encoding.
 */
#include "preview/shown_name.h"

#include <cstddef>
#include <limits>

#include "platform/safe_text.h"

namespace keldo::preview {

ShownNames::ShownNames(const std::string& console_encoding)
    : to_sjis_("CP932", console_encoding, Unconvertible::kEscape),
      to_console_(console_encoding, "CP932", Unconvertible::kEscape) {}

std::string ShownNames::InMessage(std::string_view name) { return Cut(name, 80); }

std::string ShownNames::Whole(std::string_view name) {
  // The largest size_t serves as no limit.
  return Cut(name, std::numeric_limits<std::size_t>::max());
}

std::string ShownNames::Cut(std::string_view name, std::size_t columns) {
  return to_console_.Convert(SafeText(to_sjis_.Convert(name), columns));
}

}  // namespace keldo::preview
