#include "barcode/code39_encoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/printer_bytes.h"

namespace keldo {
namespace {

using test::BarCommands;
using test::Symbol;

class EncodingTest : public ::testing::Test {
 protected:
  PrintLine Encode(std::string data, int narrow = 2, int printerType = 0) {
    data_ = std::move(data);
    narrow_ = static_cast<std::int16_t>(narrow);
    printer_type_ = static_cast<std::int16_t>(printerType);
    PrintLine line;
    EncodeInto(line);
    return line;
  }
  // Appends the bars of data_ at narrow_ in the command set of printer_type_ to line.
  void EncodeInto(PrintLine& line, const Code39Options& options = {}) {
    encoder_.EncodeData(symbols_, data_, narrow_, CommandSetOf(printer_type_), line, options);
  }

  std::string data_;
  std::int16_t narrow_ = 2;
  std::int16_t printer_type_ = 0;
  SymbolTable symbols_ = LoadSymbolTable();
  BarcodeEncoder encoder_;  // one for the whole test, as for a whole run
};

TEST_F(EncodingTest, StartDataStopEachWithItsGap) {
  const PrintLine line = Encode("123");
  EXPECT_TRUE(test::SameBytes(
      test::BarLine(0, {test::kOne, test::kTwo, test::kThree}, 2, BarCommands::kPcpr), line));
}

TEST_F(EncodingTest, DataOneIsNinetySixDotsInEscp) {
  const PrintLine line = Encode("1", 2, 1);
  EXPECT_TRUE(test::SameBytes(test::BarLine(0, {test::kOne}, 2, BarCommands::kEscp), line));
  // Each ESC/P command is 5 header bytes plus 3 bytes per column: 30 commands, 96 columns.
  EXPECT_EQ(line.size(), 30u * 5 + 96u * 3);
}

TEST_F(EncodingTest, EmptyDataIsStartAndStopOnly) {
  EXPECT_TRUE(test::SameBytes(
      Symbol(test::kStar, 2, BarCommands::kPcpr) + Symbol(test::kStar, 2, BarCommands::kPcpr),
      Encode("")));
}

TEST_F(EncodingTest, BytesOutsideTheAlphabetGiveTheGapAlone) {
  const std::string gap = test::PcprSpace(5);
  const std::string star = Symbol(test::kStar, 2, BarCommands::kPcpr);
  const std::string one = Symbol(test::kOne, 2, BarCommands::kPcpr);
  EXPECT_TRUE(test::SameBytes(star + gap + one + gap + star, Encode("a1\x01")));
  // A double-byte character gives a gap for each of its bytes, though its trail byte is in the
  // alphabet ("１" is 82 50, and 0x50 is "P").
  EXPECT_TRUE(test::SameBytes(star + gap + gap + star, Encode("\x82\x50")));
}

// The expected bars of a barcode: '_' is a byte left out (its gap alone), any other character
// its symbol.
std::string Bars(std::string_view symbols, int narrow = 2, BarCommands set = BarCommands::kPcpr) {
  return test::Barcode(symbols, narrow, set);
}

TEST_F(EncodingTest, AShiftJisPairIsLeftOutWholeAndALeadByteAloneStandsAlone) {
  struct Case {
    std::string_view data;
    std::string_view bars;
  };
  const Case cases[] = {
      {"D\x83\x41"
       "1",
       "D__1"},                      // "Dア1" reads D1, not DA1
      {"\x83\x41\x83\x43", "____"},  // "アイ"
      {"\x83\x41"
       "A",
       "__A"},          // ASCII after a pair
      {"1\x83", "1_"},  // a lead byte at the end of the datum
      {"\x83"
       "1",
       "_1"},  // a lead byte before a byte that is no trail byte
      {"\x81\x81"
       "A",
       "__A"},  // a lead byte as the trail byte of a pair
      {"\xE0\x7E\xFC\x40"
       "B",
       "____B"},  // the ends of the ranges
      {"\xA0"
       "A\xB1"
       "B",
       "_A_B"},  // no lead bytes: half-width kana and A0 stand alone
  };
  for (const BarCommands set : {BarCommands::kPcpr, BarCommands::kEscp}) {
    for (const Case& c : cases) {
      // Once with the symbols met first in this datum, once with them kept already.
      for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(test::SameBytes(Bars(c.bars, 2, set),
                                    Encode(std::string(c.data), 2, set == BarCommands::kEscp)))
            << c.bars;
      }
    }
  }
}

TEST_F(EncodingTest, TheCode39OptionsPutTheirSymbolsBetweenStartAndStop) {
  struct Case {
    std::string_view data;
    Code39Options options;
    std::string_view bars;
  };
  const Case cases[] = {
      {"123", {}, "123"},
      {"123", {.mod43_check = true}, "1236"},
      {"", {.mod43_check = true}, "0"},
      {"abc-12", {.full_ascii = true}, "+A+B+C-12"},
      {"$%+/*", {.full_ascii = true}, "/D/E/K/O/J"},
      {"a\x01\x7F", {.full_ascii = true}, "+A$A%T"},
      {"a", {.mod43_check = true, .full_ascii = true}, "+A8"},
      {"D\x83\x41"
       "1",
       {.mod43_check = true},
       "D__1E"},  // D1: 13 + 1 = 14
      {"\x83"
       "a\xB1",
       {.full_ascii = true},
       "___"},  // a pair and half-width kana stay left out
  };
  for (const BarCommands set : {BarCommands::kPcpr, BarCommands::kEscp}) {
    for (const int narrow : {1, 2}) {
      for (const Case& c : cases) {
        data_ = std::string(c.data);
        narrow_ = static_cast<std::int16_t>(narrow);
        printer_type_ = set == BarCommands::kEscp ? 1 : 0;
        PrintLine line("  ");
        EncodeInto(line, c.options);
        EXPECT_TRUE(test::SameBytes("  " + Bars(c.bars, narrow, set), line)) << c.bars;
      }
    }
  }
}

TEST_F(EncodingTest, AStarInTheDataIsTheStartStopPattern) {
  const std::string star = Symbol(test::kStar, 2, BarCommands::kPcpr);
  EXPECT_TRUE(test::SameBytes(star + star + star, Encode("*")));
}

TEST_F(EncodingTest, WidthIsDataLengthPlusTwoSymbolsOfThirtyTwoDots) {
  // With narrowDots 3 (wide 8) a symbol with its gap is 6*3 + 4*8 = 50 columns.
  const PrintLine line = Encode("ABC-. $/+%", 3, 1);
  std::size_t columns = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    const auto n = static_cast<unsigned char>(line[pos + 3]);
    columns += n;
    pos += 5 + 3 * n;
  }
  EXPECT_EQ(columns, 12u * 50u);
}

// The encoding element by element, each symbol rendered where it is met: the bytes the kept
// graphics must reproduce.
void EncodeElementByElement(const SymbolTable& symbols, std::string_view data, std::int16_t narrow,
                            const keldo::CommandSet& commands, PrintLine& line) {
  RenderPattern(symbols.patterns[kStartStopIndex], narrow, commands, line);
  for (const char x : data) RenderPattern(LookupPattern(symbols, x), narrow, commands, line);
  RenderPattern(symbols.patterns[kStartStopIndex], narrow, commands, line);
}

// The run error a call throws, or none.
template <typename Call>
std::optional<RunError> ErrorOf(Call call) {
  try {
    call();
  } catch (const RunError& failure) {
    return failure;
  }
  return std::nullopt;
}

// Every byte value, so that each symbol and each byte outside the alphabet is met.
std::string AllBytes() {
  std::string data;
  for (int byte = 0; byte < 256; ++byte) data.push_back(static_cast<char>(byte));
  return data;
}

TEST_F(EncodingTest, TheKeptGraphicsGiveTheBytesOfElementByElementForEverySetting) {
  // 36 makes the widest element 100 columns, one command; 37 splits it into two, 101 splits the
  // narrow ones too. A negative width comes between others: the kept graphics start again after it.
  for (int printerType : {0, 1, 2, -1, 0}) {
    for (int narrowDots : {2, 0, 1, -1, 3, 35, 36, 37, 100, 101, -32768, 2}) {
      printer_type_ = static_cast<std::int16_t>(printerType);
      narrow_ = static_cast<std::int16_t>(narrowDots);
      for (const std::string& data :
           {AllBytes(), std::string(), std::string("*ZZ*"), std::string("a1\x01")}) {
        const std::string where = "E" + std::to_string(printerType) + " N" +
                                  std::to_string(narrowDots) + ", " + std::to_string(data.size()) +
                                  " bytes";
        PrintLine direct("  ");
        PrintLine kept("  ");
        data_ = data;
        const auto direct_error = ErrorOf([&] {
          EncodeElementByElement(symbols_, data_, narrow_, CommandSetOf(printer_type_), direct);
        });
        data_ = data;
        const auto kept_error = ErrorOf([&] { EncodeInto(kept); });
        if (narrowDots < 0) {
          // The first bar of the start symbol ends the run with error 5 at its own address.
          ASSERT_TRUE(direct_error && kept_error) << where;
          EXPECT_EQ(kept_error->number(), error::kIllegalArgument) << where;
          EXPECT_EQ(kept_error->module(), Module::kBarcode) << where;
          EXPECT_EQ(kept_error->offset(), 0x0302) << where;
          EXPECT_EQ(direct_error->offset(), kept_error->offset()) << where;
          continue;
        }
        ASSERT_FALSE(direct_error || kept_error) << where;
        EXPECT_TRUE(test::SameBytes(direct, kept)) << where;
      }
    }
  }
}

TEST_F(EncodingTest, EverySymbolWithItsGapHasTheBytesSymbolBytesGives) {
  // Up to N35 every element is one command, which SymbolBytes counts on.
  for (const keldo::CommandSet& commands : kCommandSets) {
    for (const int narrow : {0, 1, 2, 3, 4, 10, 35}) {
      for (const Pattern& pattern : symbols_.patterns) {
        PrintLine line;
        RenderPattern(pattern, static_cast<std::int16_t>(narrow), commands, line);
        EXPECT_EQ(line.size(), SymbolBytes(commands, narrow))
            << commands.name << " N" << narrow << " " << pattern;
      }
    }
  }
}

TEST_F(EncodingTest, OnlyTheKeptSymbolsOfTheSameWidthAndBitImagesAreCopied) {
  // "AB" kept at N2 in PC-PR; then each case in turn on the same encoder, and a barcode that was
  // not copied is drawn, so that its symbols are kept for the cases after it. The two ESC/P
  // command sets share their bit images: the graphics kept for one serve the other.
  const struct {
    std::string_view data;
    int narrow;
    int printer_type;
    bool copied;
  } cases[] = {
      {"BA", 2, 0, true},    {"", 2, 0, true},    {"AC", 2, 0, false}, {"CAB", 2, 0, true},
      {"AB", 3, 0, false},   {"AB", 2, 0, false}, {"AB", 2, 1, false}, {"BA", 2, 2, true},
      {"\x01", 2, 2, false}, {"AB", 0, 2, false}, {"AB", 0, 1, true},  {"AB", 2, 0, false},
  };
  Encode("AB");
  for (const auto& c : cases) {
    const std::string where = std::string(c.data) + " at E" + std::to_string(c.printer_type) +
                              " N" + std::to_string(c.narrow);
    const auto narrow = static_cast<std::int16_t>(c.narrow);
    const keldo::CommandSet& commands = CommandSetOf(static_cast<std::int16_t>(c.printer_type));
    PrintLine line("  ");
    const bool copied = encoder_.EncodeIfKnown(c.data, narrow, commands, line);
    EXPECT_EQ(copied, c.copied) << where;
    if (!copied) {
      EXPECT_EQ(line, "  ") << where;  // nothing changed
      encoder_.EncodeData(symbols_, c.data, narrow, commands, line);
      continue;
    }
    const BarCommands set = c.printer_type == 0 ? BarCommands::kPcpr : BarCommands::kEscp;
    EXPECT_TRUE(test::SameBytes("  " + Bars(c.data, c.narrow, set), line)) << where;
    // What a row's width is counted from: each copied symbol's dots and bytes.
    EXPECT_EQ(encoder_.KnownSymbolDots(), 6u * c.narrow + 4u * WideDots(c.narrow)) << where;
    EXPECT_EQ(encoder_.KnownSymbolBytes(), SymbolBytes(commands, c.narrow)) << where;
  }
}

TEST_F(EncodingTest, ALineOverTheStringLimitEndsTheRunWithError14AtTheEncodersAddress) {
  // Over 5 KB a symbol: 4000 of them do not fit in one line.
  printer_type_ = 1;
  narrow_ = 100;
  data_ = std::string(4000, '1');
  PrintLine line;
  auto failure = ErrorOf([&] { EncodeInto(line); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), error::kOutOfStringSpace);
  EXPECT_EQ(failure->module(), Module::kBarcode);
  EXPECT_EQ(failure->offset(), 0x0301);
  EXPECT_LE(line.size(), kStringLimit);
  // A line filled to the limit by its margin leaves no room even for the start symbol.
  line = PrintLine(kStringLimit, ' ');
  data_.clear();
  failure = ErrorOf([&] { EncodeInto(line); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), error::kOutOfStringSpace);
  EXPECT_EQ(failure->offset(), 0x0301);
  EXPECT_EQ(line.size(), kStringLimit);
}

TEST_F(EncodingTest, ABarcodeOfGapsFitsUpToTheLimitExactly) {
  // The symbols are kept first; a barcode of bytes outside the alphabet is shorter than as many
  // symbols would be, so it still fits where the room is just its own size, and not a byte less.
  const std::size_t symbol = Encode("").size() / 2;
  const std::size_t gap = Encode("\x01").size() - 2 * symbol;
  const std::string data(1000, '\x01');
  const std::size_t size = 2 * symbol + data.size() * gap;
  for (const std::size_t room : {size, size - 1}) {
    PrintLine line(kStringLimit - room, ' ');
    data_ = data;
    const auto failure = ErrorOf([&] { EncodeInto(line); });
    if (room == size) {
      ASSERT_FALSE(failure);
      EXPECT_EQ(line.size(), kStringLimit);
      EXPECT_EQ(std::string_view(line).substr(kStringLimit - size), Encode(data));
    } else {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->number(), error::kOutOfStringSpace);
      EXPECT_EQ(line.size(), kStringLimit - room);
    }
  }
}

}  // namespace
}  // namespace keldo
