/*
 * Follows option values from a job to keldo's switches. DriverValuesOf turns names and values into
 * the driver's keywords and collects warnings, and SwitchesOf makes switches and settings from the
 * result for one command set. PrinterDefaultsFor picks the printer's defaults that still count
 * beside the job's own values. The last test ties the option table to the driver's table, on which
 * this translation rests.
 */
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
  // Five values go in and four come out: a name that is no option of keldo's is dropped, and the
  // empty warnings below show that this happens silently.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].keyword, "H");
  EXPECT_EQ(values[0].value, "2");
  EXPECT_EQ(values[1].keyword, "CheckCharacter");
  EXPECT_EQ(values[1].value, "mod43");
  // The job gave the data encoding before full ASCII, so the result does not keep the job's order.
  EXPECT_EQ(values[2].keyword, "FullAscii");
  EXPECT_EQ(values[3].keyword, "DataEncoding");
  // Keywords can be respelled on the way: the job's utf-8 becomes the driver's UTF-8.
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
    // Declared inside the loop so that the count of exactly one warning belongs to this row alone.
    std::vector<std::string> warnings;
    EXPECT_TRUE(DriverValuesOf({{c.name, c.value}}, warnings).empty()) << c.name;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], c.warning);
  }
}

TEST(PrinterOptionsTest, APrintersChangedDefaultsHoldWhereTheJobGivesNone) {
  const std::vector<JobValue> printer = {{"keldo-bar-height", "5"},     // changed
                                         {"keldo-margin", "6"},         // keldo's own
                                         {"keldo-narrow-width", "3"},   // the job gives its own
                                         {"keldo-csv-column", ""},      // unset
                                         {"keldo-csv-count", "n"},      // changed
                                         {"keldo-full-ascii", "off"}};  // keldo's own
  // The job's narrow width of 1 keeps the printer's 3 out altogether, so no option is given by
  // both lists.
  const std::vector<JobValue> defaults = PrinterDefaultsFor({{"keldo-narrow-width", "1"}}, printer);
  ASSERT_EQ(defaults.size(), 2u);
  EXPECT_EQ(defaults[0].name, "keldo-bar-height");
  EXPECT_EQ(defaults[0].value, "5");
  EXPECT_EQ(defaults[1].name, "keldo-csv-count");
  EXPECT_EQ(defaults[1].value, "n");
}

TEST(PrinterOptionsTest, CsvOptionsAreForCsvDocumentsOnly) {
  const std::vector<JobValue> values = {
      {"keldo-csv-column", "code"}, {"keldo-csv-header", "on"}, {"keldo-csv-count", ""}};
  std::vector<std::string> warnings;
  // Without the third argument the CSV options yield no values and, unlike a number out of range,
  // no warning either.
  EXPECT_TRUE(DriverValuesOf(values, warnings).empty());
  const std::vector<OptionValue> csv = DriverValuesOf(values, warnings, true);
  EXPECT_TRUE(warnings.empty());
  const JobSwitches job = SwitchesOf(QueueCommandSet::kPcpr, csv, csv);
  // The empty keldo-csv-count leaves no setting behind, and "on" has become "1".
  EXPECT_EQ(job.settings, (std::vector<std::pair<std::string, std::string>>{
                              {"KELDO_CSV_COLUMN", "code"}, {"KELDO_CSV_HEADER", "1"}}));
}

TEST(PrinterOptionsTest, EveryOptionStandsForAnOptionOfTheDriver) {
  for (const PrinterOption& option : kPrinterOptions) {
    bool found = false;
    // The keyword is what joins the two tables, since DriverValuesOf hands its values on under it.
    for (const FilterOption& driver : kFilterOptions)
      found = found || driver.keyword == option.keyword;
    EXPECT_TRUE(found) << option.name;
    EXPECT_TRUE(option.name.starts_with("keldo-")) << option.name;
  }
}

}  // namespace
}  // namespace keldo
