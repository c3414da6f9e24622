#include "printer/row_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "printer_commands/command_set.h"

namespace keldo {

// How gtest shows a feed: in the namespace of the type, where it looks.
void PrintTo(const PaperFeed& feed, std::ostream* os);
void PrintTo(const PaperFeed& feed, std::ostream* os) {
  *os << "{" << feed.lines << " lines, " << feed.fine_steps << " steps}";
}

namespace {

using Feeds = std::vector<PaperFeed>;

// What follows each of `rows` rows of six lines (a text line, H3 and two empty lines).
Feeds FeedsAfter(int rows, std::optional<Inches> pitch, std::optional<Inches> form,
                 const CommandSet& commands) {
  RowFeed feed(pitch, form, 6, commands);
  Feeds feeds;
  for (int i = 0; i < rows; ++i) feeds.push_back(feed.AfterRow());
  return feeds;
}

constexpr Inches kInch{1, 1};
constexpr Inches kInchAndSevenSixteenths{23, 16};  // 11.5 lines

struct Case {
  const char* what;
  std::optional<Inches> pitch;
  std::optional<Inches> form;
  Feeds escp;
  Feeds pcpr;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case kCases[] = {
    {"a pitch of whole lines: empty lines alone", kInch, std::nullopt, Feeds(4, PaperFeed{2, 0}),
     Feeds(4, PaperFeed{2, 0})},
    {"a pitch as long as the row: nothing", Inches{3, 4}, std::nullopt, Feeds(3, PaperFeed{}),
     Feeds(3, PaperFeed{})},
    // 5.5 lines after the row: ESC/P 5 lines and 11 or 12 steps of 1/180 inch (11.25 on
    // average); PC-PR 6 lines and 5 by turns.
    {"a pitch of a half line more", kInchAndSevenSixteenths, std::nullopt,
     Feeds{{5, 11}, {5, 12}, {5, 11}, {5, 11}, {5, 11}, {5, 12}},
     Feeds{{6, 0}, {5, 0}, {6, 0}, {5, 0}, {6, 0}, {5, 0}}},
    // 2.8 lines: 2 lines and 18 steps on ESC/P exactly; PC-PR 3 lines, but 2 each fifth row.
    {"a decimal pitch", Inches{11, 10}, std::nullopt, Feeds(5, PaperFeed{2, 18}),
     Feeds{{3, 0}, {3, 0}, {2, 0}, {3, 0}, {3, 0}}},
    // 88 lines a form: 14 rows of 6, then 4 lines to the fold.
    {"a form without a pitch", std::nullopt, Inches{11, 1},
     [] {
       Feeds feeds(13, PaperFeed{});
       feeds.push_back({4, 0});
       feeds.push_back({});
       return feeds;
     }(),
     [] {
       Feeds feeds(13, PaperFeed{});
       feeds.push_back({4, 0});
       feeds.push_back({});
       return feeds;
     }()},
    // Seven labels of 1 7/16 inch a form of 11 (10 1/16 inches), then the rest to the fold:
    // the last label's 11.5 lines and 7.5 more, 13 after the row, less the 1/360 inch that
    // ESC/P's six rows before went past.
    {"a form of whole labels", kInchAndSevenSixteenths, Inches{11, 1},
     Feeds{{5, 11}, {5, 12}, {5, 11}, {5, 11}, {5, 11}, {5, 12}, {12, 22}, {5, 11}},
     Feeds{{6, 0}, {5, 0}, {6, 0}, {5, 0}, {6, 0}, {5, 0}, {13, 0}, {6, 0}}},
};

class RowFeedTest : public ::testing::TestWithParam<Case> {};

TEST_P(RowFeedTest, FeedsToEachRowsPlace) {
  const Case& c = GetParam();
  EXPECT_EQ(FeedsAfter(static_cast<int>(c.escp.size()), c.pitch, c.form, kEscpJapanese), c.escp);
  EXPECT_EQ(FeedsAfter(static_cast<int>(c.pcpr.size()), c.pitch, c.form, kPcpr), c.pcpr);
}

INSTANTIATE_TEST_SUITE_P(Pitches, RowFeedTest, ::testing::ValuesIn(kCases));

// Over many rows no error adds up: row n's top stays within half a fine step (1/360 inch) of n
// pitches on ESC/P, within half a line (1/16 inch) on PC-PR.
TEST(RowFeedPrecisionTest, EveryRowStaysNearItsLabel) {
  for (const Inches pitch : {Inches{23, 16}, Inches{11, 10}, Inches{17, 16}, Inches{7, 3},
                             Inches{12345, 10000}, Inches{3, 4}}) {
    for (const CommandSet* commands : {&kEscpJapanese, &kPcpr}) {
      const double precision = commands->fine_feed_per_inch > 0 ? 1.0 / 360 : 1.0 / 16;
      RowFeed feed(pitch, std::nullopt, 6, *commands);
      double top = 0;  // inches
      for (int row = 1; row <= 5000; ++row) {
        const PaperFeed after = feed.AfterRow();
        top += (6 + after.lines) / 8.0 + after.fine_steps / 180.0;
        const double target =
            row * static_cast<double>(pitch.numerator) / static_cast<double>(pitch.denominator);
        ASSERT_LE(std::abs(top - target), precision + 1e-9)
            << pitch.numerator << "/" << pitch.denominator << " " << commands->name << " row "
            << row;
      }
    }
  }
}

// With a form length, every row lies inside one form, and the end feeds to the next form's top.
TEST(RowFeedFormTest, NoRowCrossesAFoldAndTheEndReachesTheNextForm) {
  for (const std::optional<Inches> pitch :
       {std::optional<Inches>{}, std::optional<Inches>{Inches{23, 16}},
        std::optional<Inches>{Inches{11, 10}}}) {
    for (const Inches form : {Inches{11, 1}, Inches{12, 1}, Inches{1169, 100}}) {
      for (const CommandSet* commands : {&kEscpJapanese, &kPcpr}) {
        const double precision = commands->fine_feed_per_inch > 0 ? 1.0 / 360 : 1.0 / 16;
        const double form_inches =
            static_cast<double>(form.numerator) / static_cast<double>(form.denominator);
        const double extent =
            pitch ? static_cast<double>(pitch->numerator) / static_cast<double>(pitch->denominator)
                  : 0.75;
        RowFeed feed(pitch, form, 6, *commands);
        double top = 0;
        for (int row = 1; row <= 200; ++row) {
          const double in_form = top - std::floor(top / form_inches + 0.5 / 8) * form_inches;
          const double start = std::max(in_form, 0.0);
          ASSERT_LE(start + extent, form_inches + precision + 1e-9)
              << commands->name << " form " << form_inches << " row " << row;
          const PaperFeed after = feed.AfterRow();
          top += (6 + after.lines) / 8.0 + after.fine_steps / 180.0;
        }
        const PaperFeed end = feed.AtEnd();
        top += end.lines / 8.0 + end.fine_steps / 180.0;
        const double forms = top / form_inches;
        EXPECT_NEAR(forms, std::round(forms), precision / form_inches + 1e-9)
            << commands->name << " form " << form_inches;
      }
    }
  }
}

TEST(FineFeedCommandsTest, AtMost255StepsACommand) {
  EXPECT_EQ(FineFeedCommands(0), "");
  EXPECT_EQ(FineFeedCommands(11), "\x1BJ\x0B");
  EXPECT_EQ(FineFeedCommands(255), "\x1BJ\xFF");
  EXPECT_EQ(FineFeedCommands(300), "\x1BJ\xFF\x1BJ\x2D");
}

}  // namespace
}  // namespace keldo
