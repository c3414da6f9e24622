#include "printer_app/media_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/inches.h"

namespace keldo {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

TEST(MediaSettingsTest, EachMediumGivesItsLabelSetting) {
  struct Case {
    const char* name;
    int length;
    const char* type;
    Settings settings;
  } cases[] = {
      // The default medium and cut sheets: keldo's bytes without label settings.
      {"na_fanfold-us_11x14.875in", 37782, "continuous", {}},
      {"iso_a4_210x297mm", 29700, "labels", {}},
      // Listed media by name, with the exact inches of their names (1.4375 in is no whole number
      // of PAPPL's hundredths of millimetres).
      {"oe_continuous-label_4x1.4375in", 3651, "labels", {{"KELDO_ROW_PITCH", "1-7/16"}}},
      {"oe_continuous-label_4x1in", 2540, "continuous", {{"KELDO_ROW_PITCH", "1"}}},
      {"na_fanfold-eur_8.5x12in", 30480, "continuous", {{"KELDO_PAGE_LENGTH", "12"}}},
      // Other sizes by their exact length: a label by its type, else a form.
      {"custom_4x1.18in_101.6x30mm", 3000, "labels", {{"KELDO_ROW_PITCH", "150/127"}}},
      {"custom_14.875x2.5in", 6350, "continuous", {{"KELDO_PAGE_LENGTH", "5/2"}}},
      {"na_letter_8.5x11in", 27940, "", {{"KELDO_PAGE_LENGTH", "11"}}},
      {"custom_0x0", 0, "labels", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MediaSettingsOf(c.name, c.length, c.type), c.settings) << c.name;
  }
}

TEST(MediaSettingsTest, EveryListedSettingIsALengthKeldoReadsAsTheMediumsLength) {
  for (const Medium& medium : kMedia) {
    for (const char* setting : {medium.row_pitch, medium.page_length}) {
      if (setting == nullptr) continue;
      const std::optional<Inches> inches = ReadInches(setting);
      ASSERT_TRUE(inches.has_value()) << medium.name;
      // PAPPL's length is the name's, rounded to a hundredth of a millimetre.
      const double hundredths = 2540.0 * static_cast<double>(inches->numerator) /
                                static_cast<double>(inches->denominator);
      EXPECT_NEAR(hundredths, medium.length, 0.5) << medium.name;
    }
  }
}

TEST(MediaSettingsTest, ACustomLengthIsExactInInches) {
  for (const int length : {1, 2539, 2541, 3651, 7620, 55880}) {
    const Settings settings = MediaSettingsOf("custom_x", length, kLabelMediaType);
    ASSERT_EQ(settings.size(), 1u);
    const std::optional<Inches> inches = ReadInches(settings[0].second);
    ASSERT_TRUE(inches.has_value()) << settings[0].second;
    EXPECT_EQ(inches->numerator * 2540, inches->denominator * length) << settings[0].second;
  }
}

}  // namespace
}  // namespace keldo
