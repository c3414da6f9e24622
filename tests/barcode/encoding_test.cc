#include "barcode/encoding.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/printer_bytes.h"

namespace keldo {
namespace {

using test::CommandSet;
using test::Symbol;

class EncodingTest : public ::testing::Test {
 protected:
  PrintLine Encode(std::string data, int narrow = 2, int printerType = 0) {
    settings.barcodeData = std::move(data);
    settings.narrowDots = static_cast<std::int16_t>(narrow);
    settings.printerType = static_cast<std::int16_t>(printerType);
    PrintLine line;
    EncodeData({settings, symbols, currentPattern, line});
    return line;
  }

  Settings settings;
  SymbolTable symbols = LoadSymbolTable();
  std::string_view currentPattern;
};

TEST_F(EncodingTest, StartDataStopEachWithItsGap) {
  const PrintLine line = Encode("123");
  EXPECT_TRUE(test::SameBytes(test::BarLine(0, {test::kOne, test::kTwo, test::kThree}, 2,
                                            CommandSet::kPcpr),
                              line));
  EXPECT_TRUE(settings.barcodeData.empty());
  EXPECT_TRUE(currentPattern.empty());
}

TEST_F(EncodingTest, DataOneIsNinetySixDotsInEscp) {
  const PrintLine line = Encode("1", 2, 1);
  EXPECT_TRUE(test::SameBytes(test::BarLine(0, {test::kOne}, 2, CommandSet::kEscp), line));
  // Each ESC/P command is 5 header bytes plus 3 bytes per column: 30 commands, 96 columns.
  EXPECT_EQ(line.size(), 30u * 5 + 96u * 3);
}

TEST_F(EncodingTest, EmptyDataIsStartAndStopOnly) {
  EXPECT_TRUE(test::SameBytes(Symbol(test::kStar, 2, CommandSet::kPcpr) +
                                  Symbol(test::kStar, 2, CommandSet::kPcpr),
                              Encode("")));
}

TEST_F(EncodingTest, BytesOutsideTheAlphabetGiveTheGapAlone) {
  const std::string gap = test::PcprSpace(5);
  const std::string star = Symbol(test::kStar, 2, CommandSet::kPcpr);
  const std::string one = Symbol(test::kOne, 2, CommandSet::kPcpr);
  EXPECT_TRUE(test::SameBytes(star + gap + one + gap + star, Encode("a1\x01")));
  // A double-byte character is taken byte by byte: the lead byte gives a gap, a trail byte that
  // is in the alphabet is encoded ("１" is 82 50, and 0x50 is "P").
  EXPECT_TRUE(test::SameBytes(star + gap + Symbol("nnwnwnnwn", 2, CommandSet::kPcpr) + star,
                              Encode("\x82\x50")));
}

TEST_F(EncodingTest, AStarInTheDataIsTheStartStopPattern) {
  const std::string star = Symbol(test::kStar, 2, CommandSet::kPcpr);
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

}  // namespace
}  // namespace keldo
