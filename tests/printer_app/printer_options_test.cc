#include "printer_app/printer_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldo {
namespace {

TEST(PrinterOptionsTest, JobValuesBecomeTheDriversOptions) {
  std::vector<std::string> warnings;
  const std::vector<OptionValue> values = DriverValuesOf({{"keldo-bar-height", "2"},
                                                          {"keldo-check-character", "mod43"},
                                                          {"keldo-data-encoding", "utf-8"},
                                                          {"keldo-full-ascii", "on"},
                                                          {"unrelated", "1"}},
                                                         warnings);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].keyword, "H");
  EXPECT_EQ(values[0].value, "2");
  EXPECT_EQ(values[1].keyword, "CheckCharacter");
  EXPECT_EQ(values[1].value, "mod43");
  EXPECT_EQ(values[2].keyword, "FullAscii");
  EXPECT_EQ(values[3].keyword, "DataEncoding");
  EXPECT_EQ(values[3].value, "UTF-8");
  EXPECT_TRUE(warnings.empty());
  // And keldo's switches and settings from them, as the CUPS filter makes them.
  const JobSwitches job = SwitchesOf(QueueCommandSet::kEscp, values, values);
  EXPECT_EQ(job.switches, (std::vector<std::string>{"E1", "H2"}));
}

TEST(PrinterOptionsTest, ValuesOutsideTheirRangeOrKeywordsArePassedOver) {
  struct Case {
    const char* name;
    const char* value;
    const char* warning;
  } cases[] = {
      {"keldo-bar-height", "0",
       "option keldo-bar-height=0 is not a whole number from 1 to 99: passed over"},
      {"keldo-narrow-width", "2x",
       "option keldo-narrow-width=2x is not a whole number from 1 to 20: passed over"},
      {"keldo-margin", "-1",
       "option keldo-margin=-1 is not a whole number from 0 to 200: passed over"},
      {"keldo-full-ascii", "yes",
       "option keldo-full-ascii=yes is not one of its keywords: passed over"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    EXPECT_TRUE(DriverValuesOf({{c.name, c.value}}, warnings).empty()) << c.name;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], c.warning);
  }
}

TEST(PrinterOptionsTest, EveryOptionStandsForAnOptionOfTheDriver) {
  for (const PrinterOption& option : kPrinterOptions) {
    bool found = false;
    for (const FilterOption& driver : kFilterOptions)
      found = found || driver.keyword == option.keyword;
    EXPECT_TRUE(found) << option.name;
    EXPECT_TRUE(option.name.starts_with("keldo-")) << option.name;
  }
}

}  // namespace
}  // namespace keldo
