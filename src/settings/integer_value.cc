/*
 * Reads the number at the front of a text and rounds it to 16 bits. The text is first brought to
 * half-width characters, then read as hex, octal or decimal according to its prefix, always into a
 * double. One range test at the end therefore serves all three forms. Text without a number gives
 * 0; only a number out of range throws.
 */
#include "settings/integer_value.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/run_error.h"
#include "platform/shift_jis.h"

namespace keldo {
namespace {

// The text with full-width characters replaced by their counterparts; a double-byte character
// without one becomes a byte that stops any number.
std::string Normalise(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (SjisCharacterLength(text, i) == 2) {
      const char counterpart = HalfWidthCounterpart(byte, static_cast<unsigned char>(text[i + 1]));
      // The filler is no blank, digit, sign or letter, so reading stops there instead of joining
      // the digits on either side.
      out.push_back(counterpart != 0 ? counterpart : '\x01');
      ++i;
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Larger than either radix in use, so the loop in RadixValue ends at such a character.
  return 99;
}

// Blanks are not passed over here, unlike in DecimalText: "&H1F" is 31 but "&H1 F" is 1. A double
// cannot wrap round, so a long row of digits still reaches the range test as a large value.
double RadixValue(const std::string& text, std::size_t pos, int radix) {
  double value = 0;
  while (pos < text.size() && DigitValue(text[pos]) < radix) {
    value = value * radix + DigitValue(text[pos]);
    ++pos;
  }
  return value;
}

// Reads an optional sign, digits with a fraction and an exponent, passing over blanks; returns
// the number as text for strtod.
std::string DecimalText(const std::string& text, std::size_t pos) {
  // Rebuilt without blanks: "1 2.5D1" becomes "12.5e1", which is 125. A second point ends the
  // number, so "1.2.3" is read as 1.2.
  std::string number;
  auto skip_blanks = [&] {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
  bool point = false;
  bool mantissa_digits = false;
  for (skip_blanks(); pos < text.size(); skip_blanks()) {
    const char c = text[pos];
    if (IsDigit(c)) {
      number += c;
      mantissa_digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
    ++pos;
  }
  // A lone sign or point, or text such as "abc", counts as zero.
  if (!mantissa_digits) return "0";
  if (pos < text.size() &&
      (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    ++pos;
    // D is written as e, because strtod does not know D as an exponent.
    std::string exponent = "e";
    skip_blanks();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) exponent += text[pos++];
    for (skip_blanks(); pos < text.size() && IsDigit(text[pos]); skip_blanks()) {
      exponent += text[pos++];
    }
    // An exponent without digits is dropped, so "5E+" is 5.
    if (exponent.back() >= '0' && exponent.back() <= '9') number += exponent;
  }
  return number;
}

}  // namespace

std::int16_t IntegerValue(std::string_view raw) {
  const std::string text = Normalise(raw);
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;

  double value = 0;
  if (pos + 1 < text.size() && text[pos] == '&' && (text[pos + 1] == 'H' || text[pos + 1] == 'h')) {
    value = RadixValue(text, pos + 2, 16);
  } else if (pos + 1 < text.size() && text[pos] == '&' &&
             (text[pos + 1] == 'O' || text[pos + 1] == 'o')) {
    value = RadixValue(text, pos + 2, 8);
  } else {
    value = std::strtod(DecimalText(text, pos).c_str(), nullptr);
  }

  // Halves go to the even neighbour: the default rounding mode of nearbyint.
  const double rounded = std::nearbyint(value);
  // Tested after rounding and before the cast, which is undefined outside the range: 32767.4
  // passes as 32767, while 32767.5 rounds to 32768 and throws.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    throw RunError(error::kOverflow, Step::kIntegerValue,
                   "number beyond the range -32768 to 32767");
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace keldo
