// Data that would steer the printer: a datum's control bytes print as blanks in the text line,
// in both command sets and with full ASCII on or off, while the bars stay as they were; NUL bytes
// of a data file are left out with a warning. Each case on the in-memory platform, its printer
// bytes and its standard error exactly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

using test::Barcode;
using test::BarCommands;
using test::Blanks;
using test::kCrLf;
using test::kSetupEscp;
using test::kSetupPcpr;

// What the text line prints for a control byte.
const std::string kShownAsBlank = " ";
const std::string kSeparator = "**********\r\n";
const std::string kFullAsciiHint = " (KELDO_CODE39=full-ascii carries them)";

// The text field of L symbols at N2 K6: (L * 14 + 32) * 2 * 12 / 160 + 6, to the nearest
// integer: 2 symbols 15 columns, 3 17, 4 19, 5 21, 6 23.
std::string Field(int width, const std::string& shown) {
  return Blanks(width - static_cast<int>(shown.size())) + shown;
}

// A row of file mode at H1 K6: its text line, the bar line, two empty lines.
std::string Row(const std::string& text, const std::string& symbols, BarCommands set) {
  return text + kCrLf + Blanks(6) + Barcode(symbols, 2, set) + Blanks(6) + kCrLf + kCrLf + kCrLf;
}

// The single barcode at H1: its text line, the bar line, one more line end.
std::string Single(const std::string& text, const std::string& symbols, BarCommands set) {
  return text + kCrLf + Blanks(6) + Barcode(symbols, 2, set) + kCrLf + kCrLf;
}

std::string Warning(const std::string& text) { return "keldo: warning: " + text + "\n"; }

std::string LeftOut(const std::string& where, const std::string& datum, const std::string& bytes,
                    const std::string& hint = kFullAsciiHint) {
  return Warning(where + "\"" + datum + "\": not in Code 39, left out of the bars: " + bytes +
                 hint);
}

std::string Controls(const std::string& where, const std::string& datum, const std::string& bytes) {
  return Warning(where + "\"" + datum +
                 "\": control bytes printed as blanks in the text line: " + bytes);
}

std::string Nul(const std::string& where, const std::string& datum) {
  return Warning(where + "\"" + datum +
                 "\": NUL bytes (\\x00) in the item, left out of the bars and the text line");
}

const std::string kItem1 = "DATA.TXT: line 2, item 1: ";

struct TextLineCase {
  const char* name;
  std::vector<std::string> arguments;  // CP932, one switch each
  const char* code39;                  // KELDO_CODE39
  std::string data_file;               // DATA.TXT
  std::string printed;
  std::string err;
};

void PrintTo(const TextLineCase& c, std::ostream* os) { *os << c.name; }

class TextLineTest : public ::testing::TestWithParam<TextLineCase> {};

TEST_P(TextLineTest, ControlBytesPrintAsBlanksAndTheBarsStayAsTheyWere) {
  const TextLineCase& c = GetParam();
  test::RunHarness run;
  run.code39_setting = c.code39;
  // One block: a quoted item that spans lines is named by the line it begins on only when it
  // begins in the block that holds its end.
  run.files.block_size = 4096;
  run.files.files["DATA.TXT"] = c.data_file;
  EXPECT_EQ(run.ExecuteArguments(c.arguments), 0) << run.errors.text;
  EXPECT_TRUE(test::SameBytes(c.printed, run.device.bytes));
  EXPECT_EQ(run.errors.text, c.err);
}

// In full ASCII a form feed is $L, ESC %A, FS %B, @ %V, DEL %T, a tab $I, CR $M, LF $J.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLineTest,
    ::testing::Values(
        // The form feed that ejected the page: the bars leave it out, as they always did.
        TextLineCase{
            "AFormFeedInAFilePcpr",
            {"FDATA.TXT", "H1"},
            "",
            kSeparator + "A\x0C"
                         "B\r\n",
            kSetupPcpr + Row(Field(17, "A" + kShownAsBlank + "B"), "A_B", BarCommands::kPcpr),
            LeftOut(kItem1, "A\\x0CB", "\\x0C") + Controls(kItem1, "A\\x0CB", "\\x0C")},
        TextLineCase{
            "AFormFeedInAFileEscp",
            {"FDATA.TXT", "H1", "E1"},
            "",
            kSeparator + "A\x0C"
                         "B\r\n",
            kSetupEscp + Row(Field(17, "A" + kShownAsBlank + "B"), "A_B", BarCommands::kEscp),
            LeftOut(kItem1, "A\\x0CB", "\\x0C") + Controls(kItem1, "A\\x0CB", "\\x0C")},
        // Full ASCII carries the form feed in the bars; the field counts four symbols.
        TextLineCase{
            "AFormFeedInFullAsciiPcpr",
            {"FDATA.TXT", "H1"},
            "full-ascii",
            kSeparator + "A\x0C"
                         "B\r\n",
            kSetupPcpr + Row(Field(19, "A" + kShownAsBlank + "B"), "A$LB", BarCommands::kPcpr),
            Controls(kItem1, "A\\x0CB", "\\x0C")},
        // ESC @ resets an ESC/P printer.
        TextLineCase{"EscAtInFullAsciiEscp",
                     {"FDATA.TXT", "H1", "E1"},
                     "full-ascii",
                     kSeparator + "\x1B@\r\n",
                     kSetupEscp + Row(Field(19, kShownAsBlank + "@"), "%A%V", BarCommands::kEscp),
                     Controls(kItem1, "\\x1B@", "\\x1B")},
        // The CR LF of a quoted item, a tab and DEL: each named once, in the order met.
        TextLineCase{"EveryControlByteOnceInTheOrderMet",
                     {"FDATA.TXT", "H1"},
                     "full-ascii",
                     kSeparator + "\"\r\n\t\x7F\r\n\"\r\n",
                     kSetupPcpr + Row(Field(36, Blanks(6)), "$M$J$I%T$M$J", BarCommands::kPcpr),
                     Controls(kItem1, "\\x0D\\x0A\\x09\\x7F\\x0D\\x0A", "\\x0D \\x0A \\x09 \\x7F")},
        // A trail byte is never a control byte; a lead byte before one stands alone, as text.
        TextLineCase{"ShiftJisAroundAControlByte",
                     {"FDATA.TXT", "H1"},
                     "full-ascii",
                     kSeparator + test::Sj("ア") + "\x83\x1C\r\n",
                     kSetupPcpr + Row(Field(15, test::Sj("ア") + "\x83" + kShownAsBlank), "___%B",
                                      BarCommands::kPcpr),
                     LeftOut(kItem1, "ア\\x83\\x1C", "ア \\x83", "") +
                         Controls(kItem1, "ア\\x83\\x1C", "\\x1C")},
        // No text line is printed: nothing to warn about there.
        TextLineCase{"NoTextLineNoWarningAboutIt",
                     {"FDATA.TXT", "H1", "S0"},
                     "full-ascii",
                     kSeparator + "A\x0C\r\n",
                     kSetupPcpr + Row("", "A$L", BarCommands::kPcpr),
                     ""},
        // The single barcode: an FS as the last byte swallowed the line end.
        TextLineCase{"AnFsAtTheEndOfTheSwitchPcpr",
                     {"DA\x1C", "H1"},
                     "",
                     "",
                     kSetupPcpr + Single(Field(15, "A" + kShownAsBlank), "A_", BarCommands::kPcpr),
                     LeftOut("", "A\\x1C", "\\x1C") + Controls("", "A\\x1C", "\\x1C")},
        TextLineCase{"AnEscAtTheEndOfTheSwitchInFullAsciiEscp",
                     {"DA\x1B", "H1", "E1"},
                     "full-ascii",
                     "",
                     kSetupEscp + Single(Field(17, "A" + kShownAsBlank), "A%A", BarCommands::kEscp),
                     Controls("", "A\\x1B", "\\x1B")},
        TextLineCase{"TheSingleBarcodeWithoutItsTextLine",
                     {"DA\x1B", "H1", "S0", "E1"},
                     "full-ascii",
                     "",
                     kSetupEscp + Blanks(6) + Barcode("A%A", 2, BarCommands::kEscp) + kCrLf + kCrLf,
                     ""},
        // NUL bytes stay left out, of a plain and of a quoted item, with full ASCII too.
        TextLineCase{"NulBytesLeftOutOfAPlainItem",
                     {"FDATA.TXT", "H1"},
                     "",
                     kSeparator + std::string("A\0B\0\r\n", 6),
                     kSetupPcpr + Row(Field(15, "AB"), "AB", BarCommands::kPcpr),
                     Nul(kItem1, "AB")},
        TextLineCase{"NulBytesLeftOutOfAQuotedItemInFullAscii",
                     {"FDATA.TXT", "H1", "E1"},
                     "full-ascii",
                     kSeparator + std::string("\"\0a\"\r\n", 6),
                     kSetupEscp + Row(Field(15, "a"), "+A", BarCommands::kEscp),
                     Nul(kItem1, "a")},
        TextLineCase{"NulAndAControlByteInOneItem",
                     {"FDATA.TXT", "H1"},
                     "",
                     kSeparator + std::string("\0A\x7F\r\n", 5),
                     kSetupPcpr + Row(Field(15, "A" + kShownAsBlank), "A_", BarCommands::kPcpr),
                     Nul(kItem1, "A\\x7F") + LeftOut(kItem1, "A\\x7F", "\\x7F") +
                         Controls(kItem1, "A\\x7F", "\\x7F")},
        // Bytes 80 to FF are text, as they always were.
        TextLineCase{"HighBytesAreText",
                     {"FDATA.TXT", "H1"},
                     "",
                     kSeparator + "\xB1\xA0\xFF\r\n",
                     kSetupPcpr + Row(Field(17, "\xB1\xA0\xFF"), "___", BarCommands::kPcpr),
                     LeftOut(kItem1, "\xEF\xBD\xB1\\xA0\\xFF", "\xEF\xBD\xB1 \\xA0 \\xFF", "")}),
    [](const auto& info) { return std::string(info.param.name); });

// Lower case and punctuation that full ASCII would carry: the left-out warning says so, and only
// when every byte left out is ASCII.
TEST(TextLineTest, TheLeftOutWarningNamesFullAsciiWhenItWouldCarryEveryByte) {
  test::RunHarness run;
  run.files.files["DATA.TXT"] =
      kSeparator + "Abc-1\r\nA1\r\n\"A,B;\"\r\n" + test::Sj("アb") + "\r\n";
  EXPECT_EQ(run.ExecuteArguments({"FDATA.TXT", "H1"}), 0);
  EXPECT_EQ(run.errors.text, LeftOut(kItem1, "Abc-1", "b c") +
                                 LeftOut("DATA.TXT: line 4, item 3: ", "A,B;", ", ;") +
                                 LeftOut("DATA.TXT: line 5, item 4: ", "アb", "ア b", ""));
  // The switch D is upper-cased: its punctuation alone is left out.
  test::RunHarness single;
  EXPECT_EQ(single.ExecuteArguments({"DA;1", "H1"}), 0);
  EXPECT_EQ(single.errors.text, LeftOut("", "A;1", ";"));
}

// The warnings about control bytes count with the other warnings about the data: 20 lines, then
// the rest in one line at the end.
TEST(TextLineTest, AfterTwentyWarningsTheRestAreCounted) {
  test::RunHarness run;
  run.code39_setting = "full-ascii";
  std::string file = kSeparator;
  std::string err;
  for (int item = 1; item <= 25; ++item) {
    file += "\x0C\r\n";
    if (item <= 20) {
      err += Controls(
          "DATA.TXT: line " + std::to_string(item + 1) + ", item " + std::to_string(item) + ": ",
          "\\x0C", "\\x0C");
    }
  }
  run.files.files["DATA.TXT"] = file;
  EXPECT_EQ(run.ExecuteArguments({"FDATA.TXT", "H1"}), 0);
  EXPECT_EQ(run.errors.text, err + Warning("5 more warnings about the data (not shown)"));
}

}  // namespace
}  // namespace keldo
