#pragma once

#include <string>
#include <string_view>

namespace keldo::test {

// Expected printer bytes, assembled from named parts.
inline const std::string kCrLf = "\r\n";
// Octal escapes, since a hex escape would take the letter after it as a digit.
inline const std::string kSetupPcpr = "\033c1\033E\034C\033B";
inline const std::string kSetupEscp = std::string("\033@\034S\003\003\0330\033M", 10);

// One graphics command of n columns (n at most 100).
std::string PcprBar(int n);
std::string PcprSpace(int n);
std::string EscpBar(int n);
std::string EscpSpace(int n);

// Which of the two forms of bit-image command the expected bars are written in: PC-PR's or
// ESC/P's (every ESC/P set-up draws alike).
enum class BarCommands { kPcpr, kEscp };

// The graphics of one Code 39 symbol written as its elements ("nwnnWnWnn"-style: 'n'/'w' narrow
// or wide, bars and spaces alternating, bar first) followed by its gap, one command each.
std::string Symbol(std::string_view elements, int narrow, BarCommands set);

// The elements of the symbols used in the tests, from the published Code 39 table.
inline constexpr std::string_view kStar = "nwnnwnwnn";
inline constexpr std::string_view kOne = "wnnwnnnnw";
inline constexpr std::string_view kTwo = "nnwwnnnnw";
inline constexpr std::string_view kThree = "wnwwnnnnn";

// The bar line of a barcode: margin blanks then start, the data symbols and stop, each with gap.
std::string BarLine(int margin, std::initializer_list<std::string_view> symbols, int narrow,
                    BarCommands set);

// The elements of each of the 44 characters of Code 39; empty for any other.
std::string_view ElementsOf(char c);

// The graphics of one barcode without margin: start, the data's symbols and stop, each with gap.
// A character outside Code 39 (written '_' in the tests) is its gap alone.
std::string Barcode(std::string_view data, int narrow = 2, BarCommands set = BarCommands::kPcpr);

inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

}  // namespace keldo::test
