/*
 * Checks the steps between the web page's form and a job. OptionsOfForm turns posted fields into
 * job values, or into faults where an offered option does not take the value. PreselectedValue
 * picks what the form shows at first and falls back to the option's own default instead of
 * reporting a fault. BodyBreach and LineBreach hold the size of the body and the length of each
 * data line to a DataLimits.
 */
#include "printer_app/web_form.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace keldo {
namespace {

// Returns a reference into the option table. An unknown name is recorded as a failure that does
// not stop the test, so something must still be returned, and the first entry serves.
const PrinterOption& OptionNamed(std::string_view name) {
  for (const PrinterOption& option : kPrinterOptions) {
    if (option.name == name) return option;
  }
  ADD_FAILURE() << "no option " << name;
  return kPrinterOptions[0];
}

// Passed to OptionsOfForm as the options on offer. The CSV options and keldo-escp-setup are not in
// it.
const std::vector<std::string> kPcprOffered = {
    "keldo-bar-height",    "keldo-narrow-width",    "keldo-show-digits", "keldo-margin",
    "keldo-codes-per-row", "keldo-check-character", "keldo-full-ascii",  "keldo-data-encoding"};

TEST(WebFormTest, TheFormsOptionsBecomeJobValuesOfTheOfferedOptions) {
  const FormFields form = {{"keldo-bar-height", "2"},
                           {"keldo-narrow-width", "20"},
                           {"keldo-margin", "0"},
                           {"keldo-check-character", "mod43"},
                           {"keldo-escp-setup", "western"},  // not offered by a PC-PR printer
                           {"session", "token"},
                           {"data", "123"}};
  const FormOptions options = OptionsOfForm(form, kPcprOffered);
  // Three of the seven fields give no value: session and data are no options, and keldo-escp-setup
  // is not on offer. None of them counts as a fault.
  EXPECT_TRUE(options.faults.empty());
  std::vector<std::string> values;
  for (const JobValue& value : options.values) values.push_back(value.name + "=" + value.value);
  // In the options' order; absent fields are left to the printer's defaults.
  EXPECT_EQ(values, (std::vector<std::string>{"keldo-bar-height=2", "keldo-narrow-width=20",
                                              "keldo-margin=0", "keldo-check-character=mod43"}));
}

TEST(WebFormTest, AValueTheOptionDoesNotTakeIsAFault) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"keldo-bar-height", "0"},       {"keldo-bar-height", "100"},
      {"keldo-bar-height", "2.5"},     {"keldo-bar-height", ""},
      {"keldo-bar-height", " 2"},      {"keldo-narrow-width", "-1"},
      {"keldo-margin", "99999999999"}, {"keldo-check-character", "MOD43"},
      {"keldo-full-ascii", "yes"},     {"keldo-data-encoding", "shift_jis"},
  };
  for (const Case& c : cases) {
    const FormOptions options = OptionsOfForm({{c.name, c.value}}, kPcprOffered);
    // A refused value leaves nothing in values and one fault that keeps the text as it was posted.
    // Keywords match by exact case, so MOD43 fails here where mod43 passes above.
    EXPECT_TRUE(options.values.empty()) << c.name << "=" << c.value;
    ASSERT_EQ(options.faults.size(), 1U) << c.name << "=" << c.value;
    EXPECT_EQ(options.faults[0].option->name, c.name);
    EXPECT_EQ(options.faults[0].value, c.value);
  }
}

TEST(WebFormTest, ThePrintersDefaultIsPreselectedWhenTheOptionTakesIt) {
  const PrinterOption& height = kPrinterOptions[0];
  // Guards the index: if another option came first in the table, the test would stop here.
  ASSERT_EQ(height.name, "keldo-bar-height");
  const PrinterOption& encoding = OptionNamed("keldo-data-encoding");
  const PrinterOption& column = OptionNamed("keldo-csv-column");
  EXPECT_EQ(PreselectedValue(height, "7"), "7");
  EXPECT_EQ(PreselectedValue(height, std::nullopt), std::to_string(height.default_number));
  // 500 is above the highest bar height of 99, so the option's default is shown instead.
  EXPECT_EQ(PreselectedValue(height, "500"), std::to_string(height.default_number));
  EXPECT_EQ(PreselectedValue(encoding, "euc-jp"), "euc-jp");
  EXPECT_EQ(PreselectedValue(encoding, "latin1"), std::string(encoding.default_keyword));
  EXPECT_EQ(PreselectedValue(column, "Code"), "Code");
  // A text option without a printer default starts out empty, which OptionsOfForm then takes as
  // not given.
  EXPECT_EQ(PreselectedValue(column, std::nullopt), "");
}

TEST(WebFormTest, AnEmptyTextOptionIsNotGiven) {
  const std::vector<std::string> offered = {"keldo-csv-column", "keldo-csv-count"};
  // Browsers post a text field even when it is left blank, so an empty one is no fault here,
  // unlike an empty keldo-bar-height.
  const FormOptions empty =
      OptionsOfForm({{"keldo-csv-column", ""}, {"keldo-csv-count", ""}}, offered);
  EXPECT_TRUE(empty.values.empty());
  EXPECT_TRUE(empty.faults.empty());
  const FormOptions given = OptionsOfForm({{"keldo-csv-column", "2"}}, offered);
  ASSERT_EQ(given.values.size(), 1U);
  EXPECT_EQ(given.values[0].value, "2");
}

TEST(WebFormTest, ABodyIsHeldToTheLimitAndMustGiveItsSize) {
  // The first number limits the body, the second a single line.
  const DataLimits limits = {100, 10};
  struct Case {
    std::optional<std::uint64_t> length;
    LimitBreach breach;
  } cases[] = {
      {std::nullopt, LimitBreach::kNoLength},
      {0, LimitBreach::kNone},
      {100, LimitBreach::kNone},
      {101, LimitBreach::kBodyTooLarge},
      {UINT64_MAX, LimitBreach::kBodyTooLarge},
  };
  for (const Case& c : cases) EXPECT_EQ(BodyBreach(c.length, limits), c.breach);
  // The page's own limit is what PAPPL reads of a form whole.
  EXPECT_EQ(BodyBreach(std::uint64_t{2} << 20, kWebLimits), LimitBreach::kNone);
  // The limit itself still passes: 2097152 bytes are taken, 2097153 are not.
  EXPECT_EQ(BodyBreach((std::uint64_t{2} << 20) + 1, kWebLimits), LimitBreach::kBodyTooLarge);
}

TEST(WebFormTest, EachLineIsHeldToTheLineLimit) {
  const DataLimits limits = {1000, 4};
  const std::string at_limit = "ABCD";
  struct Case {
    std::string data;
    LimitBreach breach;
  } cases[] = {
      {"", LimitBreach::kNone},
      {at_limit, LimitBreach::kNone},
      {at_limit + "\r\n" + at_limit + "\n", LimitBreach::kNone},  // CR LF: the CR is the line end
      {at_limit + "E", LimitBreach::kLineTooLong},                // a last line without its end
      {"A\n" + at_limit + "E\nB\n", LimitBreach::kLineTooLong},
      {at_limit + "\r\r\n", LimitBreach::kLineTooLong},  // a CR inside the line counts
  };
  // "ABCD\r\n" loses its CR with the line end and counts 4 bytes, which is allowed; "ABCD\r\r\n"
  // keeps one CR and counts 5.
  for (const Case& c : cases) EXPECT_EQ(LineBreach(c.data, limits), c.breach) << c.data;
}

}  // namespace
}  // namespace keldo
