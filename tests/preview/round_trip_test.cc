// The proof that keldo's barcodes scan: keldo prints every Code 39 data character in both command
// sets and several narrow widths, the preview draws the printer's dots, and two independent
// decoders, zbar and ZXing-C++, each read them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview/barcode_check.h"
#include "preview/code39_text.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"
#include "preview/test_font.h"
#include "support/code39_reference.h"
#include "support/process.h"

namespace keldo::preview {
namespace {

// The 43 data characters of Code 39 but the blank (which no switch can carry), in two barcodes
// so that each fits the carriage at the widest narrow width.
constexpr const char* kData[] = {"0123456789ABCDEFGHIJK", "LMNOPQRSTUVWXYZ-.$/+%"};

std::string PrintWithKeldo(const test::TempDir& dir, const std::vector<std::string>& switches,
                           const std::vector<std::string>& settings = {}) {
  const std::string prn = dir / "keldo.prn";
  std::vector<std::string> env = {"KELDO_PRN=" + prn,
                                  "KELDO_PORT=", "KELDO_CHECK=", "KELDO_CODE39="};
  env.insert(env.end(), settings.begin(), settings.end());
  const auto result = test::RunProcess(KELDO_BINARY, switches, env, dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  return test::ReadFile(prn);
}

// What each decoder read on the stream's page, in reading order; the stream draws one page,
// without warnings.
struct Reads {
  std::vector<std::string> zbar;
  std::vector<std::string> zxing;
  std::vector<CheckedBarcode> barcodes;
  std::vector<CrowdedReads> crowded;
  int page_width = 0;
};
Reads ReadBack(const std::string& stream, const Code39Reading& options = {}) {
  const Document document = ParseStream(stream, DetectCommandSet(stream));
  EXPECT_EQ(document.warnings, std::vector<std::string>{});
  EXPECT_EQ(document.pages.size(), 1u);
  PageDecoder decoder(options);
  Reads reads;
  for (const Page& page : document.pages) {
    const Raster raster = RenderPage(page, document.set, TestFont());
    reads.page_width = raster.width;
    PageReads page_reads = decoder.Read(page, raster);
    for (const CheckedBarcode& barcode : page_reads.barcodes) {
      reads.zbar.push_back(barcode.zbar.value_or("(nothing)"));
      reads.zxing.push_back(barcode.zxing.value_or("(nothing)"));
    }
    reads.barcodes = std::move(page_reads.barcodes);
    reads.crowded = std::move(page_reads.crowded);
  }
  return reads;
}

TEST(RoundTripTest, EveryDataCharacterScansInBothCommandSetsAtEveryNarrowWidth) {
  test::TempDir dir;
  for (int printer : {0, 1}) {
    for (int narrow = 1; narrow <= 4; ++narrow) {
      for (const char* data : kData) {
        SCOPED_TRACE("E" + std::to_string(printer) + " N" + std::to_string(narrow) + " " + data);
        const std::string stream = PrintWithKeldo(
            dir,
            {"D" + std::string(data), "E" + std::to_string(printer), "N" + std::to_string(narrow)});
        EXPECT_EQ(DetectCommandSet(stream),
                  printer == 0 ? CommandFamily::kPcpr : CommandFamily::kEscp);
        const Reads reads = ReadBack(stream);
        EXPECT_EQ(reads.zbar, std::vector<std::string>{data});
        EXPECT_EQ(reads.zxing, std::vector<std::string>{data});
      }
    }
  }
}

TEST(RoundTripTest, TheRowsOfADataFileScanSideBySide) {
  test::TempDir dir;
  // Eight data, a blank among them (only a data file can carry one): two rows of four. The second
  // row starts with a barcode of no data symbols (lower case is not Code 39), which neither
  // decoder takes for a barcode; the three after it still scan.
  test::WriteFile(dir / "data.txt",
                  "**********\r\nA1\r\nB-22\r\nC 333\r\n4444\r\nlower\r\n$5\r\n/6+\r\n%7.\r\n");
  const std::vector<std::string> data = {"A1", "B-22", "C 333", "4444", "$5", "/6+", "%7."};
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Reads reads = ReadBack(PrintWithKeldo(dir, {"Fdata.txt", printer}));
    EXPECT_EQ(reads.zbar, data);
    EXPECT_EQ(reads.zxing, data);
  }
}

// What each decoder read on all pages of a stream, in reading order.
Reads ReadAllPages(const std::string& stream, const Code39Reading& options = {}) {
  const Document document = ParseStream(stream, DetectCommandSet(stream));
  EXPECT_EQ(document.warnings, std::vector<std::string>{});
  PageDecoder decoder(options);
  Reads reads;
  for (const Page& page : document.pages) {
    for (const CheckedBarcode& barcode :
         decoder.Read(page, RenderPage(page, document.set, TestFont())).barcodes) {
      reads.zbar.push_back(barcode.zbar.value_or("(nothing)"));
      reads.zxing.push_back(barcode.zxing.value_or("(nothing)"));
    }
  }
  return reads;
}

// A data file of quoted items, one a line after the separator, at one barcode a row.
std::string QuotedItems(const std::vector<std::string>& items) {
  std::string file = "R1\r\nH2\r\n**********\r\n";
  for (const std::string& item : items) file += "\"" + item + "\"\r\n";
  return file;
}

// keldo-preview reports the symbols as the bars carry them: the data, then the check character.
TEST(RoundTripTest, EveryCharacterScansWithItsCheckCharacterInBothCommandSets) {
  test::TempDir dir;
  // Each of the 43 data characters alone (so each is also the check character, its own value),
  // and the two barcodes of all of them.
  std::vector<std::string> items;
  for (const char c : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")) {
    items.emplace_back(1, c);
  }
  for (const char* data : kData) items.emplace_back(data);
  test::WriteFile(dir / "data.txt", QuotedItems(items));
  std::vector<std::string> expected;
  for (const std::string& item : items) expected.push_back(item + test::Mod43ByDefinition(item));
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Reads reads =
        ReadAllPages(PrintWithKeldo(dir, {"Fdata.txt", printer}, {"KELDO_CHECK=mod43"}));
    EXPECT_EQ(reads.zbar, expected);
    EXPECT_EQ(reads.zxing, expected);
  }
  // The single barcode of the command line too, at the narrowest and a wide element.
  for (const char* narrow : {"N1", "N3"}) {
    const Reads reads = ReadBack(
        PrintWithKeldo(dir, {"D" + std::string(kData[1]), narrow, "E1"}, {"KELDO_CHECK=mod43"}));
    EXPECT_EQ(reads.zbar, std::vector<std::string>{
                              kData[1] + std::string(1, test::Mod43ByDefinition(kData[1]))});
    EXPECT_EQ(reads.zxing, reads.zbar);
  }
}

// The bytes of data that the full-ASCII set writes as themselves, one symbol each.
std::size_t Themselves(std::string_view data) {
  std::size_t count = 0;
  for (const char c : data) {
    count += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ' ';
  }
  return count;
}

// keldo-preview reports the full-ASCII pairs as the bars carry them.
TEST(RoundTripTest, EveryAsciiByteOfADataFileScansAsItsFullAsciiSymbols) {
  // Every byte a quoted item can hold: all of ASCII but NUL (dropped from items), Ctrl-Z (the
  // end of the file) and the quotation mark (which ends the item; it has an item of its own).
  std::string bytes;
  for (int byte = 1; byte < 0x80; ++byte) {
    if (byte != 0x1A && byte != '"') bytes.push_back(static_cast<char>(byte));
  }
  std::vector<std::string> items;
  for (std::size_t at = 0; at < bytes.size(); at += 12) items.push_back(bytes.substr(at, 12));
  std::string file = QuotedItems(items) + "a\"z\r\n";
  items.emplace_back("a\"z");
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", file);
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    // S0: the text line would hand the control bytes to the printer as they are.
    const Reads reads = ReadAllPages(
        PrintWithKeldo(dir, {"Fdata.txt", printer, "S0"}, {"KELDO_CODE39=full-ascii"}));
    // Each reading is the item's full-ASCII symbols: read back by the set's rules, the item.
    ASSERT_EQ(reads.zbar.size(), items.size());
    EXPECT_EQ(reads.zxing, reads.zbar);
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(test::ReadFullAscii(reads.zbar[i]), items[i]) << reads.zbar[i];
      EXPECT_EQ(reads.zbar[i].size(), 2 * items[i].size() - Themselves(items[i]));
    }
  }
  // Both options: abc-12 is +A+B+C-12 and its check character N.
  test::WriteFile(dir / "both.txt", "**********\r\nabc-12\r\n");
  const Reads reads = ReadBack(
      PrintWithKeldo(dir, {"Fboth.txt", "E1"}, {"KELDO_CODE39=full-ascii", "KELDO_CHECK=mod43"}));
  EXPECT_EQ(reads.zbar, std::vector<std::string>{"+A+B+C-12N"});
  EXPECT_EQ(reads.zxing, reads.zbar);
}

// keldo's check character and full-ASCII pairs, read with the same options by keldo-preview:
// both decoders give back the data as written, every character of it.
TEST(RoundTripTest, KeldosCheckCharacterAndFullAsciiReadBackAsTheData) {
  std::vector<std::string> code39;
  for (const char c : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")) {
    code39.emplace_back(1, c);
  }
  for (const char* data : kData) code39.emplace_back(data);
  std::string ascii;
  for (int byte = 1; byte < 0x80; ++byte) {
    if (byte != 0x1A && byte != '"') ascii.push_back(static_cast<char>(byte));
  }
  std::vector<std::string> every_ascii_byte;
  for (std::size_t at = 0; at < ascii.size(); at += 12) {
    every_ascii_byte.push_back(ascii.substr(at, 12));
  }
  struct Case {
    std::vector<std::string> settings;
    Code39Reading options;
    const std::vector<std::string>& items;
  };
  const Case cases[] = {
      {{"KELDO_CHECK=mod43"}, {true, false}, code39},
      {{"KELDO_CODE39=full-ascii"}, {false, true}, every_ascii_byte},
      {{"KELDO_CHECK=mod43", "KELDO_CODE39=full-ascii"}, {true, true}, every_ascii_byte},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    test::WriteFile(dir / "data.txt", QuotedItems(c.items));
    for (const char* printer : {"E0", "E1"}) {
      SCOPED_TRACE(c.settings.back() + " " + printer);
      // S0: the text line would hand control bytes to the printer as they are.
      const Reads reads =
          ReadAllPages(PrintWithKeldo(dir, {"Fdata.txt", printer, "S0"}, c.settings), c.options);
      EXPECT_EQ(reads.zbar, c.items);
      EXPECT_EQ(reads.zxing, c.items);
    }
  }
}

// A double-byte character is left out whole: no reader finds a letter that is not in the data
// ("ア" is 83 41, "イ" 83 43, whose trail bytes were once read as A and C). Its two gaps leave a
// space between symbols too wide for either decoder, so the barcode may read as nothing at all.
TEST(RoundTripTest, ADoubleByteCharacterNeverReadsAsALetter) {
  test::TempDir dir;
  test::WriteFile(dir / "kana.txt",
                  "**********\r\n\x83\x43"
                  "2\r\n");
  for (const char* printer : {"E0", "E1"}) {
    SCOPED_TRACE(printer);
    const Reads single = ReadBack(PrintWithKeldo(dir, {"D\x83\x41"
                                                       "1",
                                                       printer}));
    const Reads file = ReadBack(PrintWithKeldo(dir, {"Fkana.txt", printer}));
    for (const std::string& reading : single.zbar) EXPECT_EQ(reading, "1");
    for (const std::string& reading : single.zxing) EXPECT_EQ(reading, "1");
    for (const std::string& reading : file.zbar) EXPECT_EQ(reading, "2");
    for (const std::string& reading : file.zxing) EXPECT_EQ(reading, "2");
  }
}

TEST(RoundTripTest, APageWithoutBarsReadsNothing) {
  test::TempDir dir;
  const Reads reads = ReadBack(PrintWithKeldo(dir, {"D123", "H0"}));  // the text line alone
  EXPECT_TRUE(reads.zbar.empty());
}

}  // namespace
}  // namespace keldo::preview

namespace keldo::preview {
namespace {

TEST(RoundTripTest, ABarcodeAtThePagesEdgesIsReadOnceByBoth) {
  // No margin (K0) puts the first bar in the page's first column; some data, margins and widths
  // put the last bar in its last column (the page is whole inches wide). Past either edge is
  // blank paper: the quiet zone is there.
  test::TempDir dir;
  bool last_column_met = false;
  for (int printer : {0, 1}) {
    for (int narrow = 1; narrow <= 4; ++narrow) {
      for (int margin : {0, 1, 9}) {
        for (const char* data : {"ABC", "ABCDEFGHIJKLMNOPQRST"}) {
          const std::vector<std::string> switches = {
              "D" + std::string(data), "E" + std::to_string(printer), "N" + std::to_string(narrow),
              "K" + std::to_string(margin)};
          SCOPED_TRACE(switches[1] + " " + switches[2] + " " + switches[3] + " " + data);
          const Reads reads = ReadBack(PrintWithKeldo(dir, switches));
          EXPECT_EQ(reads.zbar, std::vector<std::string>{data});
          EXPECT_EQ(reads.zxing, std::vector<std::string>{data});
          ASSERT_EQ(reads.barcodes.size(), 1u);
          if (margin == 0) {
            EXPECT_EQ(reads.barcodes[0].x, 0);
          }
          last_column_met |= reads.barcodes[0].right == reads.page_width - 1;
          EXPECT_TRUE(reads.crowded.empty());
        }
      }
    }
  }
  EXPECT_TRUE(last_column_met);  // E1 N4 K9 and the 20 letters end in the last column
}

TEST(RoundTripTest, BarcodesWithoutAQuietZoneBetweenThemCountForNeither) {
  // Rows with no margin (K0) put the barcodes of a row closer together than their quiet zone:
  // neither decoder's reading of them counts, so the two agree; the last datum, alone in its
  // row, reads.
  test::TempDir dir;
  test::WriteFile(dir / "data.txt", "**********\r\nA1\r\nB2\r\nC3\r\nD4\r\nE5\r\nF6\r\nG7\r\n");
  bool crowded_met = false;
  for (int printer : {0, 1}) {
    for (int narrow = 1; narrow <= 4; ++narrow) {
      SCOPED_TRACE("E" + std::to_string(printer) + " N" + std::to_string(narrow));
      const Reads reads = ReadBack(PrintWithKeldo(dir, {"Fdata.txt", "E" + std::to_string(printer),
                                                        "N" + std::to_string(narrow), "K0", "R2"}));
      EXPECT_EQ(reads.zbar, std::vector<std::string>{"G7"});
      EXPECT_EQ(reads.zxing, std::vector<std::string>{"G7"});
      for (const CrowdedReads& crowd : reads.crowded) {
        EXPECT_EQ(crowd.x, 0);  // the row's ink, from its first barcode on
        EXPECT_LT(crowd.y, reads.barcodes.at(0).y);
      }
      crowded_met |= !reads.crowded.empty();
    }
  }
  EXPECT_TRUE(crowded_met);  // ZXing reads the last of a row at N4, which has paper after it
}

// Every ASCII byte, in data of six bytes each, with the symbols that keldo prints for it.
std::vector<std::string> EveryAsciiByte() {
  std::vector<std::string> data;
  for (int byte = 0; byte < 0x80; byte += 6) {
    std::string datum;
    for (int b = byte; b < std::min(byte + 6, 0x80); ++b) datum += static_cast<char>(b);
    data.push_back(datum);
  }
  return data;
}

// A data file of the symbols of each datum, as keldo prints them.
std::string DataFile(const std::vector<std::string>& symbols) {
  std::string file = "**********\r\n";
  for (const std::string& line : symbols) file += line + "\r\n";
  return file;
}

TEST(RoundTripTest, TheCheckCharacterAndTheFullAsciiPairsReadBackInBothDecoders) {
  // keldo prints the symbols; keldo-preview reads the check character and the pairs from zbar's
  // symbols, ZXing by its own options: every character comes back from both.
  struct Case {
    const char* name;
    Code39Reading options;
  };
  const Case cases[] = {
      {"the check character", {true, false}},
      {"full ASCII", {false, true}},
      {"both", {true, true}},
  };
  // The 43 data characters, each between two digits: a data file's line is taken without its
  // leading and trailing blanks.
  std::vector<std::string> plain;
  for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")) {
    plain.push_back("7" + std::string(1, c) + "7");
  }
  test::TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> data = c.options.full_ascii ? EveryAsciiByte() : plain;
    std::vector<std::string> symbols;
    for (std::string& datum : data) {
      const auto symbols_of = [&c](const std::string& text) {
        return c.options.full_ascii ? EncodeFullAscii(text) : text;
      };
      // A datum whose check character would be the blank, last on its line, takes a 1 more.
      if (c.options.mod43_check && Mod43Check(symbols_of(datum)) == ' ') datum += '1';
      std::string line = symbols_of(datum);
      if (c.options.mod43_check) line += Mod43Check(line);
      symbols.push_back(line);
    }
    for (const char* printer : {"E0", "E1"}) {
      SCOPED_TRACE(std::string(c.name) + " " + printer);
      test::WriteFile(dir / "data.txt", DataFile(symbols));
      const Reads reads =
          ReadBack(PrintWithKeldo(dir, {"Fdata.txt", printer, "N1", "R4"}), c.options);
      EXPECT_EQ(reads.zbar, data);
      EXPECT_EQ(reads.zxing, data);
      // Read without the options, the symbols are what was printed.
      const Reads raw = ReadBack(PrintWithKeldo(dir, {"Fdata.txt", printer, "N1", "R4"}));
      EXPECT_EQ(raw.zbar, symbols);
      EXPECT_EQ(raw.zxing, symbols);
    }
  }
}

}  // namespace
}  // namespace keldo::preview
