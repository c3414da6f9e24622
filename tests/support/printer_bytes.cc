/*
 * Composes the byte strings of bar graphics that printer output can be compared with. A character
 * becomes a string of narrow and wide elements, the elements become alternating bar and space
 * commands, and each symbol closes with a gap. Barcode starts from characters, while BarLine takes
 * element strings and puts a margin of blanks before them. Nothing is kept between calls.
 */
#include "support/printer_bytes.h"

#include <cstdio>

namespace keldo::test {
namespace {

// Zero-padded to four digits, so 5 gives "0005".
std::string Count(int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return digits;
}

// The column count goes out as a low byte and a zero high byte, so n has to stay below 256.
std::string EscpHeader(int n) { return std::string("\x1B*\x27", 3) + static_cast<char>(n) + '\0'; }

// Multiplies before the integer division, which rounds down: 2 gives 28 / 5 = 5 and 3 gives 42 / 5
// = 8.
int WideOf(int narrow) { return narrow * 14 / 5; }

}  // namespace

std::string PcprBar(int n) { return "\x1BU" + Count(n) + "\xFF\xFF\xFF"; }
// The zero byte is added as a counted string, since a "\0" literal would append nothing.
std::string PcprSpace(int n) { return "\x1BV" + Count(n) + std::string(1, '\0'); }
// Three data bytes per column follow the five-byte header: n = 5 makes 20 bytes, where the PC-PR
// bar is 9 bytes for a count of up to four digits.
std::string EscpBar(int n) { return EscpHeader(n) + std::string(3 * n, '\xFF'); }
std::string EscpSpace(int n) { return EscpHeader(n) + std::string(3 * n, '\0'); }

std::string Symbol(std::string_view elements, int narrow, BarCommands set) {
  std::string out;
  bool bar = true;
  const int wide = WideOf(narrow);
  for (char element : elements) {
    // Whatever is not 'w' counts as narrow. With narrow 2, "nw" gives a bar of 2, a space of 5,
    // then the gap of 5.
    const int n = element == 'w' ? wide : narrow;
    if (set == BarCommands::kPcpr) {
      out += bar ? PcprBar(n) : PcprSpace(n);
    } else {
      out += bar ? EscpBar(n) : EscpSpace(n);
    }
    bar = !bar;
  }
  out += set == BarCommands::kPcpr ? PcprSpace(wide) : EscpSpace(wide);  // the gap
  return out;
}

std::string BarLine(int margin, std::initializer_list<std::string_view> symbols, int narrow,
                    BarCommands set) {
  std::string out(static_cast<std::size_t>(margin), ' ');
  out += Symbol(kStar, narrow, set);
  for (std::string_view symbol : symbols) out += Symbol(symbol, narrow, set);
  out += Symbol(kStar, narrow, set);
  return out;
}

std::string_view ElementsOf(char c) {
  switch (c) {
    case '*': return kStar;
    case '0': return "nnnwwnwnn";
    case '1': return kOne;
    case '2': return kTwo;
    case '3': return kThree;
    case '4': return "nnnwwnnnw";
    case '5': return "wnnwwnnnn";
    case '6': return "nnwwwnnnn";
    case '7': return "nnnwnnwnw";
    case '8': return "wnnwnnwnn";
    case '9': return "nnwwnnwnn";
    case 'A': return "wnnnnwnnw";
    case 'B': return "nnwnnwnnw";
    case 'C': return "wnwnnwnnn";
    case 'D': return "nnnnwwnnw";
    case 'E': return "wnnnwwnnn";
    case 'F': return "nnwnwwnnn";
    case 'G': return "nnnnnwwnw";
    case 'H': return "wnnnnwwnn";
    case 'I': return "nnwnnwwnn";
    case 'J': return "nnnnwwwnn";
    case 'K': return "wnnnnnnww";
    case 'L': return "nnwnnnnww";
    case 'M': return "wnwnnnnwn";
    case 'N': return "nnnnwnnww";
    case 'O': return "wnnnwnnwn";
    case 'P': return "nnwnwnnwn";
    case 'Q': return "nnnnnnwww";
    case 'R': return "wnnnnnwwn";
    case 'S': return "nnwnnnwwn";
    case 'T': return "nnnnwnwwn";
    case 'U': return "wwnnnnnnw";
    case 'V': return "nwwnnnnnw";
    case 'W': return "wwwnnnnnn";
    case 'X': return "nwnnwnnnw";
    case 'Y': return "wwnnwnnnn";
    case 'Z': return "nwwnwnnnn";
    case '-': return "nwnnnnwnw";
    case '.': return "wwnnnnwnn";
    case ' ': return "nwwnnnwnn";
    case '$': return "nwnwnwnnn";
    case '/': return "nwnwnnnwn";
    case '+': return "nwnnnwnwn";
    case '%': return "nnnwnwnwn";
    default: return "";
  }
}

std::string Barcode(std::string_view data, int narrow, BarCommands set) {
  std::string out = Symbol(kStar, narrow, set);
  // A '*' in the data draws the same elements as start and stop.
  for (char c : data) out += Symbol(ElementsOf(c), narrow, set);
  return out + Symbol(kStar, narrow, set);
}

}  // namespace keldo::test
