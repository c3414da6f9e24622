/*
 * Reads the head of a data file from memory and checks how its lines become settings. Items before
 * the separator go into the parameter slots and are applied as switches; the reader that comes
 * back then stands at the first datum. Read keeps all results in the fixture, and NextItem reads
 * on from there, so it needs a Read that succeeded before it. The last tests cover files without a
 * separator and values that are too large.
 */
#include "settings/file_header.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/run_error.h"
#include "settings/data_file.h"
#include "support/error_number.h"
#include "support/fixtures.h"
#include "support/memory_files.h"

namespace keldo {
namespace {

// ReadFileHeader on one in-memory file named DATA.TXT; what it returns takes the place of the
// slots that the command line filled, and of the settings.
class FileHeaderTest : public ::testing::Test {
 protected:
  void Read(const std::string& contents) {
    files_.files["DATA.TXT"] = contents;
    settings_.dataFileName = "DATA.TXT";
    FileHeader header = ReadFileHeader(files_, settings_);
    // Takes over the open reader, so that NextItem goes on exactly where the header ended.
    data_file_ = std::move(header.file);
    parameters_ = header.parameters;
    settings_ = header.settings;
    separated_ = header.separated;
  }
  std::string NextItem() {
    std::string item;
    ReadItem(*data_file_, item);
    return item;
  }
  // When the header fails, Read is left before the results are stored, so several contents can be
  // tried in one test.
  int ErrorOf(const std::string& contents) {
    return test::ErrorNumberOf([&] { Read(contents); });
  }

  test::MemoryFiles files_;
  std::unique_ptr<ByteReader> data_file_;
  // Filled with values that no test file uses together, so that a slot which is not rewritten, or
  // an old switch which is still applied, shows up in the checks.
  ParameterList parameters_{"H9", "K9", "N9", "S9", "E9", "R9", "DX", "H9", "K9", "N9", ""};
  Settings settings_;
  bool separated_ = false;
};

TEST_F(FileHeaderTest, AppliesTheParameterLinesAndRewritesEverySlot) {
  Read(test::Fixture("data_files/crlf.txt"));
  EXPECT_EQ(parameters_, (ParameterList{"H4", "K2", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(settings_.barHeightLines, 4);
  EXPECT_EQ(settings_.marginColumns, 2);
  EXPECT_EQ(settings_.narrowDots, 2);  // not named in the file: the value before it stays
  EXPECT_EQ(NextItem(), "A1");
}

TEST_F(FileHeaderTest, ASeparatorFirstChangesNothing) {
  Read("**********\r\nA1\r\n");
  EXPECT_TRUE(separated_);
  EXPECT_EQ(parameters_, ParameterList{});
  // The old slots held H9; a height still at 3 shows that they were emptied without being applied.
  EXPECT_EQ(settings_.barHeightLines, 3);
  EXPECT_EQ(NextItem(), "A1");
}

TEST_F(FileHeaderTest, OnlyTenHalfWidthAsterisksMakeASeparator) {
  // Nine asterisks and ten full-width ones are ordinary items; text around ten does not matter.
  const std::string full_width_ten =
      "\x81\x96\x81\x96\x81\x96\x81\x96\x81\x96\x81\x96\x81\x96\x81\x96\x81\x96\x81\x96";
  // The first three items fill slots. The fourth has ten asterisks in a row and ends the header,
  // so K1 after it is already data.
  Read("*********\r\n" + full_width_ten + "\r\nH5\r\nD**********X\r\nK1\r\n");
  EXPECT_EQ(parameters_[0], "*********");
  EXPECT_EQ(parameters_[1], full_width_ten);
  EXPECT_EQ(parameters_[2], "H5");
  EXPECT_EQ(parameters_[3], "");
  EXPECT_EQ(settings_.barHeightLines, 5);
  EXPECT_EQ(settings_.barcodeData, "");  // D**********X was the separator, not a data switch
  EXPECT_EQ(NextItem(), "K1");
}

TEST_F(FileHeaderTest, TenParameterLinesAreAllApplied) {
  // Each H line overrides the one before, so the final 10 proves that the tenth was applied too.
  // The separator is read in place of an eleventh parameter, whose slot stays empty.
  Read("H1\r\nH2\r\nH3\r\nH4\r\nH5\r\nH6\r\nH7\r\nH8\r\nH9\r\nH10\r\n**********\r\nA\r\n");
  EXPECT_TRUE(separated_);
  EXPECT_EQ(settings_.barHeightLines, 10);
  EXPECT_EQ(parameters_[10], "");
  EXPECT_EQ(NextItem(), "A");
}

TEST_F(FileHeaderTest, ElevenParameterLinesLeaveTheSeparatorAsTheFirstDatum) {
  // Eleven parameters fill every slot, so the header ends without looking for a separator. The
  // line of asterisks is then handed out as data.
  Read(test::Fixture("data_files/eleven_parameters.txt"));
  EXPECT_FALSE(separated_);
  EXPECT_EQ(parameters_[10], "N2");
  EXPECT_EQ(settings_.barHeightLines, 2);  // "/H2" after "H1"
  EXPECT_EQ(settings_.marginColumns, 1);   // "-K1" after "K0"
  EXPECT_EQ(settings_.narrowDots, 2);
  EXPECT_EQ(settings_.codesPerRow, 2);
  EXPECT_EQ(settings_.barcodeData, "12ab");  // the case of the file is kept
  EXPECT_EQ(NextItem(), "***********");
  EXPECT_EQ(NextItem(), "7");
}

TEST_F(FileHeaderTest, APrinterTypeInTheFileIsTaken) {
  Read("e1\r\n**********\r\n");
  EXPECT_EQ(settings_.printerType, 1);
}

// The empty line is stored as an empty second parameter and does not end the header.
TEST_F(FileHeaderTest, AnEmptyLineAmongTheParametersTakesASlot) {
  Read(test::Fixture("data_files/empty_lines.txt"));
  EXPECT_EQ(parameters_, (ParameterList{"H1", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(NextItem(), "1");
}

// Blanks after the last line are no parameter, and a Ctrl-Z hides a separator that follows it, so
// both files end too early.
TEST_F(FileHeaderTest, AFileThatEndsBeforeItsSeparatorEndsTheRunWithError62) {
  EXPECT_EQ(ErrorOf(""), error::kInputPastEnd);
  EXPECT_EQ(ErrorOf("H2\r\nK1\r\n"), error::kInputPastEnd);
  EXPECT_EQ(ErrorOf("H2\r\nK1\r\n   "), error::kInputPastEnd);
  EXPECT_EQ(ErrorOf("H2\r\n\x1A**********\r\n"), error::kInputPastEnd);
}

TEST_F(FileHeaderTest, AValueBeyondSixteenBitsEndsTheRunWithError6) {
  // A 16-bit value goes up to 32767.
  EXPECT_EQ(ErrorOf("H40000\r\n**********\r\n"), error::kOverflow);
}

}  // namespace
}  // namespace keldo
