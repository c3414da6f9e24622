/*
 * Builds byte strings from hex text and compares two streams, showing on a mismatch a hex window
 * around the first difference.
 */
#include "support/bytes.h"

#include <cstdio>

#include "platform/text_encoding.h"

namespace keldo::test {
namespace {

std::string HexDump(std::string_view bytes, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < bytes.size(); ++i) {
    // Two digits, a blank and the closing NUL fill the four chars exactly; the unsigned cast keeps
    // bytes from 80 up at two digits.
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned char>(bytes[i]));
    out += cell;
  }
  return out.empty() ? "(end)" : out;
}

}  // namespace

std::string Hex(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    // Separators are skipped without dropping a pending high digit, so "1 B" also gives the byte
    // 1B.
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  if (i == expected.size() && i == actual.size()) return ::testing::AssertionSuccess();
  // Offsets are unsigned, so i - 8 would wrap near the start. A difference at 3 shows from 0, one
  // at 20 shows bytes 12 to 27.
  const std::size_t from = i >= 8 ? i - 8 : 0;
  char where[96];
  std::snprintf(where, sizeof where,
                "byte streams differ at offset %zu (0x%zX); context from 0x%zX", i, i, from);
  return ::testing::AssertionFailure()
         << where << "; expected " << expected.size() << " bytes, got " << actual.size()
         << "\n  expected: " << HexDump(expected, from, i + 8)
         << "\n  actual:   " << HexDump(actual, from, i + 8);
}

std::string Sj(std::string_view utf8) { return Sjis(utf8); }

}  // namespace keldo::test
