#include "support/printer_bytes.h"

#include <cstdio>

namespace keldo::test {
namespace {

std::string Count(int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return digits;
}

std::string EscpHeader(int n) { return std::string("\x1B*\x27", 3) + static_cast<char>(n) + '\0'; }

int WideOf(int narrow) { return narrow * 14 / 5; }

}  // namespace

std::string PcprBar(int n) { return "\x1BU" + Count(n) + "\xFF\xFF\xFF"; }
std::string PcprSpace(int n) { return "\x1BV" + Count(n) + std::string(1, '\0'); }
std::string EscpBar(int n) { return EscpHeader(n) + std::string(3 * n, '\xFF'); }
std::string EscpSpace(int n) { return EscpHeader(n) + std::string(3 * n, '\0'); }

std::string Symbol(std::string_view elements, int narrow, CommandSet set) {
  std::string out;
  bool bar = true;
  const int wide = WideOf(narrow);
  for (char element : elements) {
    const int n = element == 'w' ? wide : narrow;
    if (set == CommandSet::kPcpr) {
      out += bar ? PcprBar(n) : PcprSpace(n);
    } else {
      out += bar ? EscpBar(n) : EscpSpace(n);
    }
    bar = !bar;
  }
  out += set == CommandSet::kPcpr ? PcprSpace(wide) : EscpSpace(wide);  // the gap
  return out;
}

std::string BarLine(int margin, std::initializer_list<std::string_view> symbols, int narrow,
                    CommandSet set) {
  std::string out(static_cast<std::size_t>(margin), ' ');
  out += Symbol(kStar, narrow, set);
  for (std::string_view symbol : symbols) out += Symbol(symbol, narrow, set);
  out += Symbol(kStar, narrow, set);
  return out;
}

}  // namespace keldo::test
