/*
 * Checks how SwitchesOf turns a queue's option values into a list of switches, a list of
 * environment settings and a list of warnings. A table case names only the values its job changes.
 * WithJobs lays these over one PPD's defaults, and the same defaults go to SwitchesOf beside the
 * merged list, to fall back on when a value does not fit. The last two tests check the warning's
 * wording, with defaults and without.
 */
#include "cups/filter_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace keldo {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The defaults of the PC-PR PPD, and of the ESC/P one.
const std::vector<OptionValue> kPcprDefaults = {{"H", "3"},
                                                {"N", "2"},
                                                {"S", "1"},
                                                {"K", "6"},
                                                {"R", "0"},
                                                {"DataEncoding", "CP932"},
                                                {"CheckCharacter", "none"},
                                                {"FullAscii", "off"}};
// Built from a copy of the PC-PR list, so a changed default there changes the expected switches of
// both command sets.
std::vector<OptionValue> EscpDefaults() {
  std::vector<OptionValue> defaults = kPcprDefaults;
  defaults.push_back({"EscpSetup", "japanese"});
  return defaults;
}

// values: the defaults with the job's own put in place of theirs.
std::vector<OptionValue> WithJobs(std::vector<OptionValue> values,
                                  const std::vector<OptionValue>& job) {
  // The list came in by value, so the caller's defaults stay as they were. A match is overwritten
  // where it stands: H=45 over H=3 keeps H first and leaves the other values alone.
  for (const OptionValue& given : job) {
    bool replaced = false;
    for (OptionValue& value : values) {
      if (value.keyword == given.keyword) {
        value.value = given.value;
        replaced = true;
      }
    }
    // Without this, a job's option that has no default would be lost from the merged list.
    if (!replaced) values.push_back(given);
  }
  return values;
}

// Switches and environment are compared as whole vectors, so their order counts as well as their
// content. Of the warnings only the number is compared.
struct SwitchCase {
  const char* name;
  // Chooses the defaults to merge with, and shows in the result as E0 for kPcpr or E1 for kEscp.
  QueueCommandSet command_set;
  std::vector<OptionValue> job;
  std::vector<std::string> switches;
  Environment environment;
  std::size_t warnings;
};

TEST(SwitchesOf, EachOptionIsItsSwitchOrSetting) {
  // The Code 39 options' defaults leave keldo's settings empty, as unset.
  const Environment pcpr_env = {
      {"KELDO_DATA_ENCODING", "CP932"}, {"KELDO_CHECK", ""}, {"KELDO_CODE39", ""}};
  // KELDO_ESCP is expected first although EscpSetup is the last of the defaults: the settings do
  // not follow the order of the options.
  const Environment escp_env = {{"KELDO_ESCP", "japanese"},
                                {"KELDO_DATA_ENCODING", "CP932"},
                                {"KELDO_CHECK", ""},
                                {"KELDO_CODE39", ""}};
  // The numeric options must be whole numbers, so K=6x and an empty R give K6 and R0 from the
  // defaults, with two warnings. The settings need only be one word: crc passes without a warning,
  // while "western E1" falls back to japanese with one.
  const SwitchCase cases[] = {
      {"pcpr defaults",
       QueueCommandSet::kPcpr,
       {},
       {"E0", "H3", "N2", "S1", "K6", "R0"},
       pcpr_env,
       0},
      {"escp defaults",
       QueueCommandSet::kEscp,
       {},
       {"E1", "H3", "N2", "S1", "K6", "R0"},
       escp_env,
       0},
      {"job values, beyond the PPD's choices too",
       QueueCommandSet::kPcpr,
       {{"H", "45"}, {"N", "-1"}, {"S", "0"}, {"K", "0"}, {"R", "12"}},
       {"E0", "H45", "N-1", "S0", "K0", "R12"},
       pcpr_env,
       0},
      {"settings",
       QueueCommandSet::kEscp,
       {{"EscpSetup", "western"}, {"DataEncoding", "UTF-8"}},
       {"E1", "H3", "N2", "S1", "K6", "R0"},
       {{"KELDO_ESCP", "western"},
        {"KELDO_DATA_ENCODING", "UTF-8"},
        {"KELDO_CHECK", ""},
        {"KELDO_CODE39", ""}},
       0},
      {"the Code 39 options on",
       QueueCommandSet::kPcpr,
       {{"CheckCharacter", "mod43"}, {"FullAscii", "on"}},
       {"E0", "H3", "N2", "S1", "K6", "R0"},
       {{"KELDO_DATA_ENCODING", "CP932"}, {"KELDO_CHECK", "mod43"}, {"KELDO_CODE39", "full-ascii"}},
       0},
      // A value that is no choice goes to keldo as it is: keldo's own word works, another is
      // keldo's error, as with `KELDO_CODE39=yes keldo FFILE`.
      {"values that are no choice",
       QueueCommandSet::kEscp,
       {{"CheckCharacter", "crc"}, {"FullAscii", "full-ascii"}},
       {"E1", "H3", "N2", "S1", "K6", "R0"},
       {{"KELDO_ESCP", "japanese"},
        {"KELDO_DATA_ENCODING", "CP932"},
        {"KELDO_CHECK", "crc"},
        {"KELDO_CODE39", "full-ascii"}},
       0},
      {"a Code 39 option of two words",
       QueueCommandSet::kPcpr,
       {{"FullAscii", "on E1"}},
       {"E0", "H3", "N2", "S1", "K6", "R0"},
       pcpr_env,
       1},
      // A blank would start another switch: "H2 E1" would make a PC-PR queue send ESC/P.
      {"a value of two words",
       QueueCommandSet::kPcpr,
       {{"H", "2 E1"}},
       {"E0", "H3", "N2", "S1", "K6", "R0"},
       pcpr_env,
       1},
      {"not a number",
       QueueCommandSet::kPcpr,
       {{"K", "6x"}, {"R", ""}},
       {"E0", "H3", "N2", "S1", "K6", "R0"},
       pcpr_env,
       2},
      {"a setting of two words",
       QueueCommandSet::kEscp,
       {{"EscpSetup", "western E1"}},
       {"E1", "H3", "N2", "S1", "K6", "R0"},
       escp_env,
       1},
      {"a setting that keldo itself judges",
       QueueCommandSet::kEscp,
       {{"EscpSetup", "kanji"}},
       {"E1", "H3", "N2", "S1", "K6", "R0"},
       {{"KELDO_ESCP", "kanji"},
        {"KELDO_DATA_ENCODING", "CP932"},
        {"KELDO_CHECK", ""},
        {"KELDO_CODE39", ""}},
       0},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OptionValue> defaults =
        c.command_set == QueueCommandSet::kEscp ? EscpDefaults() : kPcprDefaults;
    // The defaults are needed a second time because the merged list no longer holds a default that
    // the job has replaced.
    const JobSwitches job = SwitchesOf(c.command_set, WithJobs(defaults, c.job), defaults);
    EXPECT_EQ(job.switches, c.switches);
    EXPECT_EQ(job.settings, c.environment);
    EXPECT_EQ(job.warnings.size(), c.warnings);
  }
}

TEST(SwitchesOf, AWarningNamesTheValueAndTheDefaultUsed) {
  const JobSwitches job =
      SwitchesOf(QueueCommandSet::kPcpr, WithJobs(kPcprDefaults, {{"H", "tall"}}), kPcprDefaults);
  // An assertion that ends the test here, since reading element 0 of an empty vector is undefined.
  ASSERT_EQ(job.warnings.size(), 1u);
  EXPECT_EQ(job.warnings[0], "option H=tall is not a whole number: the queue's default 3");
}

// Without a PPD there are no defaults: only what the job gives, and what does not fit is passed
// over (keldo's own default holds).
TEST(SwitchesOf, WithoutDefaultsOnlyTheJobsFittingValuesCount) {
  // The job's values go in unmerged. Other=1 leaves no trace, neither a switch nor a warning.
  const JobSwitches job =
      SwitchesOf(QueueCommandSet::kPcpr, {{"R", "2"}, {"H", "x"}, {"Other", "1"}}, {});
  // E0 comes from the command set and needs no option. H has no default to fall back on, so it
  // gives no switch at all.
  EXPECT_EQ(job.switches, (std::vector<std::string>{"E0", "R2"}));
  // With defaults, KELDO_CHECK and KELDO_CODE39 are listed even when empty; here they are absent.
  EXPECT_TRUE(job.settings.empty());
  ASSERT_EQ(job.warnings.size(), 1u);
  EXPECT_EQ(job.warnings[0], "option H=x is not a whole number: passed over");
}

}  // namespace
}  // namespace keldo
