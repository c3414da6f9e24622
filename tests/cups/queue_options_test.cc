/*
 * Checks what ReadQueueOptions makes of a queue's PPD and a job's option string: the command set,
 * the values that hold for the job and the queue's own defaults. The built PPDs are read as they
 * are, while an altered copy and a broken file are written to temporary directories. Values are
 * compared as maps, so the order in which they are listed plays no part.
 */
#include "cups/queue_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/process.h"

namespace keldo {
namespace {

const std::string kPcprPpd = KELDO_PPD_DIR "/keldo-pcpr.ppd";
const std::string kEscpPpd = KELDO_PPD_DIR "/keldo-escp.ppd";

// If a keyword is listed twice, the later value stands.
std::map<std::string, std::string> AsMap(const std::vector<OptionValue>& values) {
  std::map<std::string, std::string> map;
  for (const OptionValue& value : values) map[value.keyword] = value.value;
  return map;
}

// Uses EXPECT_TRUE because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed read the test is marked failed but goes on with whatever options were filled in.
QueueOptions Read(const char* ppd, const char* job) {
  QueueOptions options;
  std::string failure;
  EXPECT_TRUE(ReadQueueOptions(ppd, job, options, failure)) << failure;
  return options;
}

// The built PPDs, read by libcups: each queue's defaults are keldo's, its command set its own.
TEST(ReadQueueOptions, ThePpdsGiveKeldosDefaultsAndTheirCommandSet) {
  // The maps are compared for equality, so a keyword added to a PPD or removed from it must be
  // changed here too.
  const std::map<std::string, std::string> keldo_defaults = {{"H", "3"},
                                                             {"N", "2"},
                                                             {"S", "1"},
                                                             {"K", "6"},
                                                             {"R", "0"},
                                                             {"DataEncoding", "CP932"},
                                                             {"CheckCharacter", "none"},
                                                             {"FullAscii", "off"},
                                                             {"RowPitch", "none"},
                                                             {"PageLength", "none"},
                                                             {"CsvColumn", "none"},
                                                             {"CsvHeader", "off"},
                                                             {"CsvCount", "none"}};
  const QueueOptions pcpr = Read(kPcprPpd.c_str(), "");
  EXPECT_EQ(pcpr.command_set, QueueCommandSet::kPcpr);
  EXPECT_EQ(AsMap(pcpr.values), keldo_defaults);
  // With an empty job string nothing is replaced, so the job's values and the queue's defaults are
  // the same.
  EXPECT_EQ(AsMap(pcpr.defaults), keldo_defaults);

  std::map<std::string, std::string> escp_defaults = keldo_defaults;
  escp_defaults["EscpSetup"] = "japanese";
  // A null job string counts as no options, like the empty one above.
  const QueueOptions escp = Read(kEscpPpd.c_str(), nullptr);
  EXPECT_EQ(escp.command_set, QueueCommandSet::kEscp);
  EXPECT_EQ(AsMap(escp.values), escp_defaults);
}

TEST(ReadQueueOptions, TheJobsOptionsStandInPlaceOfTheDefaults) {
  // The job string mixes options the PPD offers with two others, job-uuid and number-up. The
  // quotes around K's value keep its space and are not part of the value.
  const QueueOptions escp =
      Read(kEscpPpd.c_str(), "H=45 EscpSetup=western job-uuid=urn:x number-up=1 K='1 2'");
  std::map<std::string, std::string> values = AsMap(escp.values);
  EXPECT_EQ(values["H"], "45");
  EXPECT_EQ(values["EscpSetup"], "western");
  EXPECT_EQ(values["K"], "1 2");
  // The job does not name N, so the PPD's default stays.
  EXPECT_EQ(values["N"], "2");
  // count shows that the keyword is absent; operator[] would insert it with an empty value.
  EXPECT_EQ(values.count("job-uuid"), 0u);
  const QueueOptions code39 = Read(kPcprPpd.c_str(), "CheckCharacter=mod43 FullAscii=on");
  EXPECT_EQ(AsMap(code39.values)["CheckCharacter"], "mod43");
  EXPECT_EQ(AsMap(code39.values)["FullAscii"], "on");
  // The job's H=45 changes only the values; the queue's default is still 3.
  EXPECT_EQ(AsMap(escp.defaults)["H"], "3");
  // On a PC-PR queue the ESC/P set-up is not offered: a job's value of it counts for nothing.
  EXPECT_EQ(AsMap(Read(kPcprPpd.c_str(), "EscpSetup=western").values).count("EscpSetup"), 0u);
}

// lpadmin -o H=5 rewrites the queue's copy of the PPD: its default is the queue's.
TEST(ReadQueueOptions, AQueuesOwnDefaultIsItsPpds) {
  test::TempDir dir;
  std::string ppd = test::ReadFile(kPcprPpd);
  const std::size_t at = ppd.find("*DefaultH: 3");
  // Stops the test if the built PPD no longer has this default, since replace throws when given
  // npos.
  ASSERT_NE(at, std::string::npos);
  // 12 is the length of "*DefaultH: 3", so only the digit changes.
  ppd.replace(at, 12, "*DefaultH: 5");
  test::WriteFile(dir / "queue.ppd", ppd);
  EXPECT_EQ(AsMap(Read((dir / "queue.ppd").c_str(), "").values)["H"], "5");
}

TEST(ReadQueueOptions, WithoutAPpdOnlyTheJobsOptionsAndPcpr) {
  // The cast gives both elements one type; nullptr beside a string literal would not deduce. A
  // null path and an empty one must both mean no PPD.
  for (const char* ppd : {static_cast<const char*>(nullptr), ""}) {
    const QueueOptions options = Read(ppd, "R=2 EscpSetup=western");
    EXPECT_EQ(options.command_set, QueueCommandSet::kPcpr);
    // Here EscpSetup is kept even though the command set is PC-PR: with no PPD, nothing says which
    // options are offered. With the PC-PR PPD the same option is dropped.
    EXPECT_EQ(AsMap(options.values),
              (std::map<std::string, std::string>{{"R", "2"}, {"EscpSetup", "western"}}));
    EXPECT_TRUE(options.defaults.empty());
  }
}

TEST(ReadQueueOptions, APpdThatCannotBeReadIsAFailureNamingIt) {
  test::TempDir dir;
  test::WriteFile(dir / "bad.ppd", "not a PPD\n");
  // One path does not exist, the other holds text that is not a PPD; both failures must begin with
  // the path.
  for (const std::string& ppd : {dir / "missing.ppd", dir / "bad.ppd"}) {
    QueueOptions options;
    std::string failure;
    EXPECT_FALSE(ReadQueueOptions(ppd.c_str(), "", options, failure));
    EXPECT_TRUE(failure.starts_with(ppd + ": ")) << failure;
  }
}

}  // namespace
}  // namespace keldo
