#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/error_messages.h"
#include "settings/usage_text.h"
#include "support/bytes.h"

namespace keldo {
namespace {

TEST(EncodingTest, SystemTextsSurviveTheRoundTripThroughCp932) {
  for (std::string_view line : UsageLines()) EXPECT_EQ(Utf8FromSjis(Sjis(line)), line);
  for (int number : {5, 6, 11, 14, 24, 25, 27, 53, 57, 62, 64, 68, 70, 75, 76}) {
    const std::string message = ErrorMessage(number);
    EXPECT_NE(message.find("(ERR=" + std::to_string(number) + ")"), std::string::npos);
    EXPECT_EQ(Sjis(Utf8FromSjis(message)), message);
  }
  // The half-width middle dot of error 70 is one byte, A5.
  EXPECT_NE(ErrorMessage(70).find("\x83\x74\x83\x40\x83\x43\x83\x8B\xA5"), std::string::npos);
  EXPECT_EQ(Sjis("中止しますか？(Y/N) ").size(), 20u);
}

TEST(EncodingTest, BytesThatAreNotTextStayAsTheyAre) {
  EncodingConverter to_sjis("CP932", "UTF-8");
  EXPECT_EQ(to_sjis.Convert("A\xFF"
                            "B"),
            "A\xFF"
            "B");
  EXPECT_EQ(to_sjis.Convert("\xE3\x81"), "\xE3\x81");  // cut short at the end
  EXPECT_EQ(to_sjis.Convert("ｱ"), "\xB1");
  EncodingConverter to_utf8("UTF-8", "CP932");
  EXPECT_EQ(to_utf8.Convert("\x82"), "\x82");
  EXPECT_EQ(to_utf8.Convert("\xDD\xD0"), "ﾝﾐ");
}

TEST(EncodingTest, ConsoleEncodingChoice) {
  EXPECT_EQ(ConsoleEncoding("EUC-JP", "UTF-8"), "EUC-JP");
  EXPECT_EQ(ConsoleEncoding("", "UTF-8"), "UTF-8");
  EXPECT_EQ(ConsoleEncoding(nullptr, "EUC-JP"), "EUC-JP");
  EXPECT_EQ(ConsoleEncoding(nullptr, "ANSI_X3.4-1968"), "UTF-8");  // cannot show Japanese
  EXPECT_EQ(ConsoleEncoding(nullptr, "ISO-8859-1"), "UTF-8");
  EXPECT_EQ(ConsoleEncoding("sjis", "UTF-8"), "sjis");       // a known name as the user wrote it
  EXPECT_EQ(ConsoleEncoding("klingon", "EUC-JP"), "UTF-8");  // unknown: UTF-8 (and a warning)
  EncodingConverter identity("CP932", "WINDOWS-31J");
  EXPECT_TRUE(identity.is_identity());
}

TEST(EncodingTest, OneListOfEncodingNames) {
  const std::pair<const char*, EncodingFamily> cases[] = {
      {"UTF-8", EncodingFamily::kUtf8},     {"utf8", EncodingFamily::kUtf8},
      {"CP932", EncodingFamily::kCp932},    {"Shift_JIS", EncodingFamily::kCp932},
      {"SJIS", EncodingFamily::kCp932},     {"Windows-31J", EncodingFamily::kCp932},
      {"MS_KANJI", EncodingFamily::kCp932}, {"EUC-JP", EncodingFamily::kEucJp},
      {"eucJP", EncodingFamily::kEucJp},    {"EUC-JP-MS", EncodingFamily::kEucJp},
      {"EUC-KR", EncodingFamily::kUnknown}, {"ISO-8859-1", EncodingFamily::kUnknown},
      {"", EncodingFamily::kUnknown},
  };
  for (const auto& [name, family] : cases) EXPECT_EQ(FamilyOf(name), family) << name;
  EXPECT_TRUE(SameEncoding("Shift_JIS", "cp932"));
  EXPECT_TRUE(SameEncoding("utf8", "UTF-8"));
  EXPECT_FALSE(SameEncoding("EUC-JP", "EUC-JP-MS"));  // two tables, not one
  EXPECT_FALSE(SameEncoding("EUC-JP", "CP932"));
}

// A name is used only when it is in keldo's list and the system's converter opens for it: the
// list folds case, "-" and "_", which the converter does not.
TEST(EncodingTest, AnEncodingIsUsableOnlyWhenListedAndTheConverterOpens) {
  const std::pair<const char*, bool> cases[] = {
      {"UTF-8", true},    {"utf8", true},        {"CP932", true},    {"Shift_JIS", true},
      {"SJIS", true},     {"Windows-31J", true}, {"MS_KANJI", true}, {"EUC-JP", true},
      {"eucJP", true},    {"EUC-JP-MS", true},   {"euc_jp", false},  {"utf_8", false},
      {"u_t_f_8", false}, {"UTF8-", false},      {"EUCJPMS", false}, {"SHIFTJIS", false},
      {"EUC-KR", false},  // the converter opens, but the name is not keldo's
      {"klingon", false}, {"", false},
  };
  for (const auto& [name, usable] : cases) {
    EXPECT_EQ(IsUsableEncoding(name), usable) << name;
    EXPECT_EQ(ConsoleEncoding(name, "EUC-JP"), *name == '\0' ? "EUC-JP"
                                               : usable      ? name
                                                             : "UTF-8")
        << name;
    EXPECT_EQ(ConsoleEncoding(nullptr, name), usable ? name : "UTF-8") << name;
  }
}

}  // namespace
}  // namespace keldo
