// Any byte stream is laid out, drawn and read: truncated commands, huge counts, unknown commands
// and random bytes end as warnings, never as a crash, and a page never grows past the carriage.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "preview/barcode_check.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"
#include "preview/test_font.h"
#include "support/bytes.h"
#include "support/printer_bytes.h"

namespace keldo::preview {
namespace {

// The carriage is 13.6 inches wide.
constexpr int kPcprEdgeDots = 2176;
constexpr int kEscpEdgeDots = 2448;

int InkColumns(const Page& page) {
  int columns = 0;
  for (const DotColumns& run : page.columns) columns += run.count;
  return columns;
}

struct Case {
  const char* name;
  CommandFamily set;
  std::string stream;
  int ink_columns;
  std::string warning;  // the start of the only warning, after its byte offset
};

TEST(RobustnessTest, BadCommandsBecomeWarnings) {
  const std::string huge_escp = test::Hex("1B 2A 27 FF FF") + std::string(3 * 65535, '\xFF');
  const Case cases[] = {
      {"a lone ESC", CommandFamily::kPcpr, "A\x1B", 0, "byte 1: the stream ends inside ESC"},
      {"ESC U cut in its count", CommandFamily::kPcpr, "\x1BU00", 0,
       "byte 0: the stream ends inside ESC 55"},
      {"ESC U cut in its column", CommandFamily::kPcpr, "\x1BU0002\xFF", 0,
       "byte 0: the stream ends inside ESC 55"},
      {"ESC U with letters for digits", CommandFamily::kPcpr,
       "\x1BU12x4\xFF\xFF\xFF" + test::PcprBar(1), 1,
       "byte 0: ESC 55 without a four-digit count skipped"},
      {"ESC U 9999 stops at the right edge", CommandFamily::kPcpr, test::PcprBar(9999),
       kPcprEdgeDots, "byte 0: printing past the right edge of the carriage dropped"},
      {"ESC * with 65535 columns stops at the right edge", CommandFamily::kEscp, huge_escp,
       kEscpEdgeDots, "byte 0: printing past the right edge of the carriage dropped"},
      {"ESC * cut in its data keeps the columns that came", CommandFamily::kEscp,
       test::Hex("1B 2A 27 0A 00") + std::string(3 * 4 + 2, '\xFF'), 4,
       "byte 0: the stream ends inside ESC 2A data"},
      {"ESC * of an unknown mode", CommandFamily::kEscp, test::Hex("1B 2A 63 01 00"), 0,
       "byte 0: ESC 2A with unknown mode 99 skipped"},
      {"an unknown ESC/P command", CommandFamily::kEscp, "\x1Bz" + test::EscpBar(2), 2,
       "byte 0: unknown command ESC 7A skipped"},
      {"an unknown FS command", CommandFamily::kPcpr, "\x1CZ", 0,
       "byte 0: unknown command FS 5A skipped"},
      {"text past the right edge", CommandFamily::kPcpr, std::string(200, 'X'), 0,
       "byte 136: printing past the right edge of the carriage dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Document document = ParseStream(c.stream, c.set);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(InkColumns(document.pages[0]), c.ink_columns);
    EXPECT_EQ(document.warnings, std::vector<std::string>{c.warning});
  }
}

// What both decoders read on the one page of a stream, left to right: "zbar | ZXing".
std::vector<std::string> ReadBoth(const Document& document) {
  PageDecoder decoder;
  std::vector<std::string> reads;
  for (const Page& page : document.pages) {
    for (const CheckedBarcode& barcode :
         decoder.Read(page, RenderPage(page, document.set, TestFont())).barcodes) {
      reads.push_back(barcode.zbar.value_or("-") + " | " + barcode.zxing.value_or("-"));
    }
  }
  return reads;
}

TEST(RobustnessTest, HostileStreamsAreReadToTheirEnd) {
  using test::Barcode;
  using test::Blanks;
  using test::kCrLf;
  const auto pcpr = test::BarCommands::kPcpr;
  const auto escp = test::BarCommands::kEscp;
  // A text line whose last byte is ESC takes the CR for a command: the first bar line of "A"
  // (ESC has no bars) is printed on the text's line, right of it, above the second and beside it.
  const auto shifted = [](const std::string& setup, test::BarCommands set) {
    const std::string bars = Blanks(6) + Barcode("A_", 2, set) + kCrLf;
    return setup + Blanks(13) + "A\x1B" + kCrLf + bars + bars + kCrLf;
  };
  // The same barcode twice on one bar line, a quiet zone apart.
  const std::string twice = Barcode("A", 2, pcpr) + Blanks(4) + Barcode("A", 2, pcpr) + kCrLf;
  struct HostileCase {
    const char* name;
    std::string stream;
    std::vector<std::string> warnings;
    std::vector<std::string> reads;
  };
  const HostileCase cases[] = {
      {"a text line ending in ESC, PC-PR",
       shifted(test::kSetupPcpr, pcpr),
       {"byte 23: unknown command ESC 0D skipped"},
       {"A | A", "A | A"}},
      {"a text line ending in ESC, ESC/P",
       shifted(test::kSetupEscp, escp),
       {"byte 24: unknown command ESC 0D skipped"},
       {"A | A", "A | A"}},
      {"one barcode twice on a line", test::kSetupPcpr + twice + twice, {}, {"A | A", "A | A"}},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Document document = ParseStream(c.stream, DetectCommandSet(c.stream));
    EXPECT_EQ(document.warnings, c.warnings);
    EXPECT_EQ(ReadBoth(document), c.reads);
  }
}

TEST(RobustnessTest, APageIsNeverWiderThanTheCarriage) {
  const Document pcpr =
      ParseStream(test::PcprBar(9999) + test::PcprBar(9999), CommandFamily::kPcpr);
  EXPECT_EQ(RenderPage(pcpr.pages.at(0), CommandFamily::kPcpr, TestFont()).width, kPcprEdgeDots);
  std::string bars;
  for (int i = 0; i < 30; ++i) bars += test::EscpBar(100);
  const Document escp = ParseStream(bars, CommandFamily::kEscp);
  EXPECT_EQ(RenderPage(escp.pages.at(0), CommandFamily::kEscp, TestFont()).width, kEscpEdgeDots);
}

TEST(RobustnessTest, RandomBytesAreDrawnWithinTheCarriage) {
  // Escape-heavy noise: the command bytes of both sets, digits, line ends and any byte at all.
  const std::string alphabet = std::string("\x1B\x1C\r\n\f *'U V@0M9\0", 16) + "0123456789";
  std::mt19937 random(20240611);
  for (int round = 0; round < 24; ++round) {
    std::string stream;
    for (int i = 0; i < 3000; ++i) {
      stream += random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
    }
    for (CommandFamily set : {CommandFamily::kPcpr, CommandFamily::kEscp}) {
      const Document document = ParseStream(stream, set);
      ASSERT_FALSE(document.pages.empty());
      EXPECT_LE(document.warnings.size(), 21u);
      for (const Page& page : document.pages) {
        for (const DotColumns& run : page.columns) {
          EXPECT_LE(run.x + run.count * run.width, kCarriageWidth);
          EXPECT_LT(run.y, kPageLength);
        }
        for (const TextCell& cell : page.text) EXPECT_LE(cell.x + cell.width, kCarriageWidth);
      }
      const Raster raster = RenderPage(document.pages.back(), set, TestFont());
      EXPECT_LE(raster.width, set == CommandFamily::kPcpr ? kPcprEdgeDots : kEscpEdgeDots);
      EXPECT_EQ(raster.height, 1980);
    }
  }
}

}  // namespace
}  // namespace keldo::preview
