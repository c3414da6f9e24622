#include "run/run_warnings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "row/row.h"
#include "run/left_out_bytes.h"

namespace keldo {
namespace {

Settings With(std::int16_t narrow, std::int16_t margin, std::int16_t printer = 0,
              std::int16_t height = 3) {
  Settings settings;
  settings.narrowDots = narrow;
  settings.marginColumns = margin;
  settings.printerType = printer;
  settings.barHeightLines = height;
  return settings;
}

TEST(CarriageInchesTest, APositiveFiniteNumberAlone) {
  const struct {
    const char* setting;
    std::optional<double> inches;
  } cases[] = {
      {"13.6", 13.6},
      {"8", 8.0},
      {"0.5", 0.5},
      {"1e1", 10.0},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"-8", std::nullopt},
      {"+8", std::nullopt},
      {"8in", std::nullopt},
      {" 8", std::nullopt},
      {"8 ", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},
      {"8,5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CarriageInches(c.setting), c.inches) << c.setting;
}

TEST(PrintsNothingScannableTest, NoBarLineOrNoWidth) {
  const struct {
    std::int16_t height;
    std::int16_t narrow;
    bool nothing;
  } cases[] = {
      {3, 2, false}, {1, 1, false}, {0, 2, true},   {-1, 2, true},
      {3, 0, true},  {0, 0, true},  {3, -1, false},  // a negative width is error 5, not a warning
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintsNothingScannable(With(c.narrow, 6, 0, c.height)), c.nothing)
        << "H" << c.height << " N" << c.narrow;
  }
}

TEST(ChangesCommandSetTest, OnlyBetweenPcprAndEscp) {
  EXPECT_FALSE(ChangesCommandSet(0, 0));
  EXPECT_TRUE(ChangesCommandSet(0, 1));
  EXPECT_TRUE(ChangesCommandSet(1, 0));
  EXPECT_FALSE(ChangesCommandSet(1, 2));
  EXPECT_FALSE(ChangesCommandSet(-1, 1));  // every value but 0 is ESC/P
  EXPECT_TRUE(ChangesCommandSet(-1, 0));
}

TEST(HoldsStartStopTest, AnAsteriskAnywhere) {
  EXPECT_FALSE(HoldsStartStop(""));
  EXPECT_FALSE(HoldsStartStop("A-100"));
  EXPECT_TRUE(HoldsStartStop("*"));
  EXPECT_TRUE(HoldsStartStop("A*1"));
  EXPECT_TRUE(HoldsStartStop(std::string("\0*", 2)));
  EXPECT_FALSE(HoldsStartStop("\x81\x96"));  // the full-width asterisk is no start/stop
  // At each place of data longer than one step of eight bytes, and beside every other byte.
  for (std::size_t length : {7u, 8u, 9u, 16u, 23u}) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string datum(length, 'A');
      EXPECT_FALSE(HoldsStartStop(datum)) << length;
      datum[at] = '*';
      EXPECT_TRUE(HoldsStartStop(datum)) << length << " " << at;
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    const std::string datum(9, static_cast<char>(byte));
    EXPECT_EQ(HoldsStartStop(datum), byte == '*') << byte;
  }
}

// The space between two barcodes is the stop symbol's wide gap (INT(2.8 N) dots) and K text
// cells of 1/12 inch; the quiet zone is 10 N dots, at 160 (PC-PR) or 180 (ESC/P) per inch.
TEST(QuietZoneMarginTest, TheSmallestMarginThatLeavesOne) {
  const struct {
    std::int16_t narrow;
    std::int16_t margin;
    std::int16_t printer;
    std::optional<int> needed;
  } cases[] = {
      {2, 0, 0, 2},              // 15 dots missing: 135/1440 inch, more than one cell
      {2, 1, 0, 2},              //
      {2, 2, 0, std::nullopt},   //
      {2, 0, 1, 1},              // 15 ESC/P dots are exactly one cell
      {2, 1, 1, std::nullopt},   //
      {1, 0, 0, 1},              // 8 dots missing
      {10, 1, 0, 6},             // 100 - 28 = 72 dots: 648/1440 inch
      {10, 6, 0, std::nullopt},  //
      {35, 0, 1, 17},            // 350 - 98 = 252 dots: 2016/1440 inch
      {0, 0, 0, std::nullopt},   // no bars: N0 has its own warning
      {-1, 0, 0, std::nullopt},  // error 5
      {2, -1, 0, std::nullopt},  // error 5
      {2, 6, 0, std::nullopt},   // the defaults
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuietZoneMargin(With(c.narrow, c.margin, c.printer)), c.needed)
        << "N" << c.narrow << " K" << c.margin << " E" << c.printer;
  }
}

constexpr std::uint64_t kInch = kUnitsPerInch;

TEST(CarriageTest, TheWidestLineOfTheRowAgainstTheCarriage) {
  EXPECT_EQ(CarriageUnits(13.6), 19584u);
  EXPECT_EQ(CarriageUnits(8), 8 * kInch);
  EXPECT_EQ(CarriageUnits(1e-300), 0u);
  EXPECT_EQ(CarriageUnits(1e308), std::uint64_t{1} << 63);
  EXPECT_FALSE(WiderThan({13 * kInch, 0}, CarriageUnits(13.6)));
  EXPECT_FALSE(WiderThan({19584, 0}, CarriageUnits(13.6)));  // exactly 13.6 inches
  EXPECT_TRUE(WiderThan({19585, 0}, CarriageUnits(13.6)));
  EXPECT_TRUE(WiderThan({kInch, 9 * kInch}, CarriageUnits(8)));
  EXPECT_FALSE(WiderThan({8 * kInch, 8 * kInch}, CarriageUnits(8)));
}

TEST(CarriageTest, BarcodesThatFitInARowLikeThisOne) {
  const struct {
    RowWidth row;
    int barcodes;
    std::uint64_t margin;
    double carriage;
    int fit;
  } cases[] = {
      // Half an inch of margin, then four barcodes of 3.9 inches with their margins.
      {{kInch / 2 + 4 * 39 * kInch / 10, 0}, 4, kInch / 2, 13.6, 3},
      {{kInch / 2 + 4 * 39 * kInch / 10, 0}, 4, kInch / 2, 8, 1},
      {{kInch / 2 + 4 * 39 * kInch / 10, 0}, 4, kInch / 2, 4, 0},
      // The text line is the wider: fields of 3 inches.
      {{kInch, 12 * kInch}, 4, 0, 10, 3},
      {{kInch, 12 * kInch}, 4, 0, 2, 0},
      // No bar line is printed: the text line alone, whatever the margin.
      {{0, 12 * kInch}, 4, kInch / 2, 10, 3},
      // One barcode that does not fit: no row count helps.
      {{5 * kInch, 0}, 1, 0, 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BarcodesThatFit(c.row, c.barcodes, c.margin, c.carriage), c.fit)
        << c.row.bars << " " << c.row.text << " / " << c.carriage;
  }
}

TEST(WarningTextTest, NameTheSwitchThatHelps) {
  EXPECT_EQ(JoinedWarning(warning::QuietZone({.file = "d.txt", .row = 1}, 2)),
            "d.txt: row 1: the barcodes are closer together than Code 39's quiet zone (ten narrow "
            "elements): a scanner may not read them; K2 leaves one");
  EXPECT_EQ(JoinedWarning(
                warning::WiderThanCarriage({.file = "d.txt", .row = 3}, {20 * kInch, 0}, 13.6, 2)),
            "d.txt: row 3: the row is 20.00 inches wide, wider than the carriage (13.6 inches, "
            "KELDO_CARRIAGE): R2 fits");
  EXPECT_EQ(JoinedWarning(warning::CommandSetOfFile("d.txt", 3, 0)),
            "d.txt: E3 selects ESC/P graphics, but the set-up was sent for PC-PR before the file "
            "was read: put E3 on the command line");
  EXPECT_EQ(warning::NothingScannable(With(0, 6, 0, -5)),
            "H-5 N0: the bars print nothing a scanner can read (H and N must be 1 or more)");
  // Bytes from the data and the environment are shown safely.
  EXPECT_EQ(JoinedWarning(warning::StartStopInDatum({}, "*\x1B[2J")),
            "\"*\\x1B[2J\": * is Code 39's start/stop character: the barcode does not scan as one");
  EXPECT_EQ(warning::UnknownCarriage("\x1B]0;x"),
            "KELDO_CARRIAGE=\\x1B]0;x: not a positive number of inches, the carriage is 13.6 "
            "inches");
}

// Each warning about an item, a row or the single barcode in its parts: the place as the caller
// gave it, the datum apart from the words and shown safely, and nothing of either in the words,
// so that a front door need not cut a line apart.
TEST(WarningPartsTest, ThePlaceAndTheDatumStandApartFromTheWords) {
  const WarningPlace item = {.file = "d.txt", .line = 5, .item = 3};
  const WarningPlace row = {.file = "d.txt", .row = 2};
  const WarningPlace single;
  const std::string start_stop =
      "* is Code 39's start/stop character: the barcode does not scan as one";
  const std::string nul = "NUL bytes (\\x00) in the item, left out of the bars and the text line";
  const std::string empty_item =
      "the item is empty: its barcode has no data (once a run; the others are counted)";
  const std::string quiet_zone =
      "the barcodes are closer together than Code 39's quiet zone (ten narrow elements): a "
      "scanner may not read them; K3 leaves one";
  const std::string wide_row =
      "the row is 20.00 inches wide, wider than the carriage (13.6 inches, KELDO_CARRIAGE): R2 "
      "fits";
  const std::string wide_barcode =
      "the barcode is 20.00 inches wide, wider than the carriage (13.6 inches, KELDO_CARRIAGE)";
  LeftOutBytes left_out(LoadSymbolTable());
  struct Case {
    const char* name;
    Warning warning;
    WarningPlace place;
    std::optional<std::string> datum;
    std::string words;
  };
  const Case cases[] = {
      {"StartStopInAnItem", warning::StartStopInDatum(item, "A*\x1B"), item, "A*\\x1B", start_stop},
      {"StartStopInTheSingleBarcode", warning::StartStopInDatum(single, "*"), single, "*",
       start_stop},
      {"ControlBytes", warning::ControlBytesInText(item, "A\x0C\nB\x0C"), item, "A\\x0C\\x0AB\\x0C",
       "control bytes printed as blanks in the text line: \\x0C \\x0A"},
      {"NulBytes", warning::NulBytesLeftOut(item, "AB"), item, "AB", nul},
      {"AnEmptyItem", warning::NoData(item), item, std::nullopt, empty_item},
      {"TheSingleBarcodeEmpty", warning::NoData(single), single, std::nullopt,
       "the barcode has no data (the datum is empty)"},
      {"QuietZone", warning::QuietZone(row, 3), row, std::nullopt, quiet_zone},
      {"ARowTooWide", warning::WiderThanCarriage(row, {20 * kInch, 0}, 13.6, 2), row, std::nullopt,
       wide_row},
      {"TheSingleBarcodeTooWide",
       warning::WiderThanCarriage(single, {0, 20 * kInch}, 13.6, std::nullopt), single,
       std::nullopt, wide_barcode},
      {"BytesLeftOut", left_out.WarningAbout("a\x01", item), item, "a\\x01",
       "not in Code 39, left out of the bars: a \\x01 (KELDO_CODE39=full-ascii carries them)"},
      {"BytesLeftOutOfAUtf8File", left_out.FileWarningAbout("\xC3\xA9", item, true), item,
       "\xC3\xA9",
       "not in Code 39, left out of the bars: \xC3 \xA9 (the file looks like UTF-8: "
       "KELDO_DATA_ENCODING=UTF-8)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.warning.place, c.place) << c.name;
    EXPECT_EQ(c.warning.datum, c.datum) << c.name;
    EXPECT_EQ(c.warning.words, c.words) << c.name;
  }
}

}  // namespace
}  // namespace keldo
