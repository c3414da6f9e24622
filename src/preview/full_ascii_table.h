#pragma once

#include <array>
#include <string_view>

namespace keldo::preview {

// The 43 data characters of Code 39 in the order of their values, 0 to 42, which the modulo-43
// check character sums.
inline constexpr std::string_view kCode39Values = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
static_assert(kCode39Values.size() == 43);

// Code 39's full-ASCII table: the symbols that stand for each ASCII byte 0x00-0x7F, the byte's own
// data character (A-Z, 0-9, '-', '.', the blank) or a pair of a shift ('$', '%', '/', '+') and a
// letter.
inline constexpr std::array<std::string_view, 128> kFullAscii = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G",  // NUL SOH STX ETX EOT ENQ ACK BEL
    "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",  // BS HT LF VT FF CR SO SI
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W",  // DLE DC1 DC2 DC3 DC4 NAK SYN ETB
    "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",  // CAN EM SUB ESC FS GS RS US
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G",  // blank ! " # $ % & '
    "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",  // ( ) * + , - . /
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",   //
    "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",  // 8 9 : ; < = > ?
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",   // @ A-G
    "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",   //
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",   //
    "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",  // X Y Z [ \ ] ^ _
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G",  // ` a-g
    "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",  //
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W",  //
    "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",  // x y z { | } ~ DEL
};

// Pairs the table also reads, though no encoder writes them: %X, %Y and %Z are DEL as %T is.
struct FullAsciiAlias {
  std::string_view pair;
  char byte;
};
inline constexpr std::array kFullAsciiAliases = {
    FullAsciiAlias{"%X", '\x7F'},
    FullAsciiAlias{"%Y", '\x7F'},
    FullAsciiAlias{"%Z", '\x7F'},
};

}  // namespace keldo::preview
