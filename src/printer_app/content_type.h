#pragma once

#include <string_view>

namespace keldo {

// The document formats a job can hold.
inline constexpr const char* kKeldoDataFormat = "application/vnd.keldo-data";
inline constexpr const char* kTextFormat = "text/plain";
inline constexpr const char* kRawFormat = "application/vnd.cups-raw";
inline constexpr const char* kCsvFormat = "text/csv";

// How much of an untyped document its type is read from, as keldo's MIME rule reads a data file.
inline constexpr std::size_t kTypedHead = 4096;

// The format of an untyped document from its first bytes: a keldo data file when the separator
// (ten asterisks) stands in its first 4096 bytes, else a list of lines when those bytes are text
// (no control byte but tab, line feed, carriage return and form feed), else null: unknown.
const char* FormatOfContent(std::string_view head);

}  // namespace keldo
