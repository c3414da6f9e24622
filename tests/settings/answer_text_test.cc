#include "settings/answer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text_encoding.h"
#include "support/bytes.h"

namespace keldo {
namespace {

struct Case {
  std::string typed;                  // UTF-8
  std::optional<std::string> answer;  // UTF-8; nothing: refused
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class AnswerTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(AnswerTextTest, TrimsQuotesAndRefuses) {
  const std::optional<std::string> answer = AnswerText(test::Sj(GetParam().typed));
  ASSERT_EQ(answer.has_value(), GetParam().answer.has_value()) << GetParam().typed;
  if (answer) {
    EXPECT_EQ(Utf8FromSjis(*answer), *GetParam().answer);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTextTest,
    ::testing::Values(Case{"", ""}, Case{"12", "12"}, Case{"abc", "abc"},
                      // leading blanks and tabs, trailing blanks; a full-width blank is a blank
                      Case{" \t 12  ", "12"}, Case{"　１２　", "１２"}, Case{"1 2", "1 2"},
                      Case{"12\t", "12\t"},  // a trailing tab stays
                      // the comma outside double quotes refuses the answer
                      Case{"1,2", std::nullopt}, Case{",", std::nullopt}, Case{"\"1,2\"", "1,2"},
                      Case{"  \"a, b \"  ", "a, b "}, Case{"\"abc", "abc"}, Case{"\"\"", ""},
                      Case{"\"ab\"c", std::nullopt}, Case{"\"ab\" x", std::nullopt},
                      Case{"\"ab\"　", "ab"}, Case{"a\"b", "a\"b"},
                      // a double-byte character whose second byte is 0x40 is no full-width blank
                      Case{"ア@", "ア@"}, Case{"表", "表"}));

}  // namespace
}  // namespace keldo
