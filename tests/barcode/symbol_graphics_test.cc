#include "barcode/symbol_graphics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"
#include "support/bytes.h"

namespace keldo {
namespace {

// Every byte value, so that each symbol and each byte outside the alphabet is met.
std::string AllBytes() {
  std::string data;
  for (int byte = 0; byte < 256; ++byte) data.push_back(static_cast<char>(byte));
  return data;
}

class SymbolGraphicsTest : public ::testing::Test {
 protected:
  // The line from EncodeData element by element, and the line from the kept graphics.
  std::pair<PrintLine, PrintLine> Encode(const std::string& data) {
    PrintLine direct = "  ";
    PrintLine kept = "  ";
    settings.barcodeData = data;
    EncodeData({settings, symbols, pattern, direct});
    EXPECT_TRUE(settings.barcodeData.empty());
    settings.barcodeData = data;
    EncodeData({settings, symbols, pattern, kept}, graphics);
    EXPECT_TRUE(settings.barcodeData.empty());
    return {direct, kept};
  }

  Settings settings;
  SymbolTable symbols = LoadSymbolTable();
  std::string_view pattern;
  SymbolGraphics graphics;  // one for the whole test, as for a whole file
};

TEST_F(SymbolGraphicsTest, GivesTheBytesOfEncodeDataForEverySetting) {
  // 36 makes the widest element 100 columns, one command; 37 splits it into two.
  for (int printerType : {0, 1, 0}) {
    for (int narrowDots : {2, 0, 1, 3, 35, 36, 37, 100, 2}) {
      settings.printerType = static_cast<std::int16_t>(printerType);
      settings.narrowDots = static_cast<std::int16_t>(narrowDots);
      for (const std::string& data : {AllBytes(), std::string(), std::string("*ZZ*")}) {
        const auto [direct, kept] = Encode(data);
        EXPECT_TRUE(test::SameBytes(direct, kept))
            << "E" << printerType << " N" << narrowDots << ", " << data.size() << " bytes";
      }
    }
  }
}

TEST_F(SymbolGraphicsTest, ANegativeNarrowWidthEndsTheRunWithError5) {
  settings.narrowDots = -1;
  settings.barcodeData.assign(1, '1');  // not = "1": a false -Wrestrict in g++ 12
  PrintLine line;
  try {
    EncodeData({settings, symbols, pattern, line}, graphics);
    FAIL() << "no error";
  } catch (const RunError& failure) {
    EXPECT_EQ(failure.number(), error::kIllegalArgument);
  }
}

TEST_F(SymbolGraphicsTest, ALineOverTheStringLimitEndsTheRunWithError14) {
  settings.printerType = 1;
  settings.narrowDots = 100;  // over 5 KB a symbol
  settings.barcodeData = std::string(4000, '1');
  PrintLine line;
  try {
    EncodeData({settings, symbols, pattern, line}, graphics);
    FAIL() << "no error";
  } catch (const RunError& failure) {
    EXPECT_EQ(failure.number(), error::kOutOfStringSpace);
  }
  EXPECT_LE(line.size(), kStringLimit);
}

}  // namespace
}  // namespace keldo
