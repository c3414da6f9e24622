#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace keldo::test {

// Bytes from a hexadecimal text such as "1B 63 31".
std::string Hex(std::string_view hex);

// Passes when the two byte streams are equal; otherwise names the first differing byte in hex
// with a little context on each side.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

// CP932 text of a UTF-8 literal.
std::string Sj(std::string_view utf8);

}  // namespace keldo::test
