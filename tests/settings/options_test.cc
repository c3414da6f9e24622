#include "settings/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.h"
#include "support/error_number.h"

namespace keldo {
namespace {

Settings Apply(const std::vector<std::string>& slots) {
  ParameterList parameters;
  for (std::size_t i = 0; i < slots.size(); ++i) parameters[i] = slots[i];
  Settings settings;
  ApplyOptions(parameters, settings);
  return settings;
}

TEST(ApplyOptionsTest, EachSwitchSetsItsField) {
  const Settings s = Apply({"DABC", "FDATA.TXT", "E1", "H4", "N3", "S0", "K9", "R5"});
  EXPECT_EQ(s.barcodeData, "ABC");
  EXPECT_EQ(s.dataFileName, "DATA.TXT");
  EXPECT_EQ(s.printerType, 1);
  EXPECT_EQ(s.barHeightLines, 4);
  EXPECT_EQ(s.narrowDots, 3);
  EXPECT_EQ(s.showDigits, 0);
  EXPECT_EQ(s.marginColumns, 9);
  EXPECT_EQ(s.codesPerRow, 5);
}

TEST(ApplyOptionsTest, PrefixesCaseAndUnknownLetters) {
  struct Case {
    std::vector<std::string> slots;
    int height;
    std::string data;
  };
  const Case cases[] = {
      {{"/H4"}, 4, ""},
      {{"-H4"}, 4, ""},
      {{"h4", "d12ab"}, 4, "12ab"},  // letters in either case, value text unchanged
      {{"//H4"}, 3, ""},             // one prefix only: the letter "/" matches nothing
      {{"-", "/", "", "X9", "Q"}, 3, ""},
      {{"H2", "H4"}, 4, ""},  // a later slot wins
      {{"H"}, 0, ""},         // no number gives 0
      {{"Hx"}, 0, ""},
      {{"D"}, 3, ""},  // an empty value is allowed
      {{"D-/a b"}, 3, "-/a b"},
      {{"H 1 2"}, 12, ""},
  };
  for (const Case& c : cases) {
    const Settings s = Apply(c.slots);
    EXPECT_EQ(s.barHeightLines, c.height) << c.slots.front();
    EXPECT_EQ(s.barcodeData, c.data) << c.slots.front();
  }
}

TEST(ApplyOptionsTest, ThePrefixIsRemovedFromTheSlotItself) {
  ParameterList parameters;
  parameters[0] = "/H4";
  parameters[1] = "//D1";
  Settings settings;
  ApplyOptions(parameters, settings);
  EXPECT_EQ(parameters[0], "H4");
  EXPECT_EQ(parameters[1], "/D1");
}

TEST(ApplyOptionsTest, OverflowEndsTheRunAndLaterSlotsAreNotApplied) {
  ParameterList parameters;
  parameters[0] = "H40000";
  parameters[1] = "K1";
  Settings settings;
  EXPECT_EQ(test::ErrorNumberOf([&] { ApplyOptions(parameters, settings); }), 6);
  EXPECT_EQ(settings.barHeightLines, 3);
  EXPECT_EQ(settings.marginColumns, 6);
}

TEST(ApplyOptionsTest, EmptySlotsChangeNothing) {
  ParameterList parameters;
  Settings settings;
  settings.barcodeData = "KEEP";
  settings.codesPerRow = 7;
  ApplyOptions(parameters, settings);
  EXPECT_EQ(settings.barcodeData, "KEEP");
  EXPECT_EQ(settings.codesPerRow, 7);
  EXPECT_EQ(settings.barHeightLines, 3);
}

bool SameSettings(const Settings& a, const Settings& b) {
  return a.printerType == b.printerType && a.barHeightLines == b.barHeightLines &&
         a.narrowDots == b.narrowDots && a.showDigits == b.showDigits &&
         a.marginColumns == b.marginColumns && a.codesPerRow == b.codesPerRow &&
         a.barcodeData == b.barcodeData && a.dataFileName == b.dataFileName;
}

// The test is the switch rules' own: a slot selects a switch exactly when applying it changes a
// setting (7 differs from every initial value), for every first byte, after each prefix or none.
TEST(SelectsSwitchTest, IsExactlyWhatApplyOptionsReads) {
  int selecting = 0;
  for (const std::string prefix : {"", "/", "-"}) {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string slot = prefix + static_cast<char>(byte) + "7";
      const bool changes = !SameSettings(Apply({slot}), Settings{});
      EXPECT_EQ(SelectsSwitch(slot), changes) << "byte " << byte << " after \"" << prefix << "\"";
      selecting += changes ? 1 : 0;
    }
  }
  EXPECT_EQ(selecting, 3 * 16);  // D F E H N S K R in either case
  EXPECT_FALSE(SelectsSwitch(""));
  EXPECT_FALSE(SelectsSwitch("/"));
  EXPECT_FALSE(SelectsSwitch("-"));
  EXPECT_FALSE(SelectsSwitch("//H4"));  // one prefix only
}

}  // namespace
}  // namespace keldo
