// keldo's driver in a real CUPS scheduler of the test's own, printing to a loopback socket
// printer: what the printer receives is what `keldo FFILE` prints with the same switches.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "cups/print_server.h"
#include "platform/linux/printer/loopback_listener.h"
#include "platform/linux/printer/private_cups_server.h"
#include "support/bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

using test::JobAttributes;
using test::LoopbackListener;
using test::QueueAttributes;

constexpr const char* kKeldoData = "document-format=application/vnd.keldo-data";

struct JobCase {
  const char* name;
  const char* ppd;                    // keldo-pcpr or keldo-escp
  std::string data;                   // the data file
  const char* file_name;              // its name, whose ending may type it
  std::vector<std::string> lp;        // lp's options for the job
  std::vector<std::string> switches;  // the same for keldo
  std::vector<std::string> env;       // keldo's settings that the options stand for
  int copies;
};

// A parameter line longer than the 4096 bytes in which CUPS looks for the separator.
const std::string kLongComment = "#" + std::string(5000, 'x') + "\r\n";

const JobCase kJobCases[] = {
    {"defaults",
     "keldo-pcpr",
     "**********\r\nABC-123\r\n$45.6\r\nKELDO\r\n",
     "list.txt",
     {},
     {},
     {},
     1},
    {"every_switch",
     "keldo-pcpr",
     "**********\r\n1\r\n22\r\n333\r\n4444\r\n5\r\n",
     "list.txt",
     {"-o", "H=2", "-o", "N=3", "-o", "S=0", "-o", "K=2", "-o", "R=2"},
     {"H2", "N3", "S0", "K2", "R2"},
     {},
     1},
    {"value_beyond_the_ppds_choices",
     "keldo-pcpr",
     "**********\r\nWIDE\r\n",
     "list.txt",
     {"-o", "H=45", "-o", "K=60"},
     {"H45", "K60"},
     {},
     1},
    {"a_parameter_line_wins",
     "keldo-pcpr",
     "H5\r\nR1\r\n**********\r\nX1\r\nX2\r\n",
     "list.txt",
     {"-o", "H=2", "-o", "R=3"},
     {"H2", "R3"},
     {},
     1},
    {"escp_japanese",
     "keldo-escp",
     "**********\r\nESCP-1\r\nESCP-2\r\n",
     "list.txt",
     {"-o", "N=1"},
     {"E1", "N1"},
     {},
     1},
    {"escp_western",
     "keldo-escp",
     "**********\r\nWEST\r\n",
     "list.txt",
     {"-o", "EscpSetup=western", "-o", "H=4"},
     {"E1", "H4"},
     {"KELDO_ESCP=western"},
     1},
    {"utf8_data",
     "keldo-pcpr",
     "**********\n\xEF\xBD\xB1\xEF\xBD\xB2 12\n\xE3\x83\x86\n",
     "list.txt",
     {"-o", "DataEncoding=UTF-8"},
     {},
     {"KELDO_DATA_ENCODING=UTF-8"},
     1},
    {"code39_options",
     "keldo-escp",
     "**********\r\nabc-1\r\n$5\r\n",
     "list.txt",
     {"-o", "CheckCharacter=mod43", "-o", "FullAscii=on"},
     {"E1"},
     {"KELDO_CHECK=mod43", "KELDO_CODE39=full-ascii"},
     1},
    {"copies", "keldo-pcpr", "**********\r\nCOPY\r\n", "list.txt", {"-n", "3"}, {}, {}, 3},
    {"typed_by_its_name",
     "keldo-pcpr",
     kLongComment + "**********\r\nNAMED\r\n",
     "list.kld",
     {},
     {},
     {},
     1},
    {"format_given",
     "keldo-pcpr",
     kLongComment + "**********\r\nGIVEN\r\n",
     "list.txt",
     {"-o", kKeldoData},
     {},
     {},
     1},
};

// The listener as CUPS's socket backend reaches it, without the SNMP queries that would wait for
// an answer from the loopback address first.
std::string DeviceOf(const LoopbackListener& printer) {
  return "socket://" + printer.Address() + "/?snmp=false";
}

class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.missing().empty()) GTEST_SKIP() << server_.missing();
    if (test::SocketBackend().empty()) GTEST_SKIP() << "no socket backend (Debian: cups)";
    test::AddKeldoDriver(server_);
    ASSERT_TRUE(server_.Start()) << server_.failure();
  }

  // A queue of the driver, printing to the listener.
  void MakeQueue(const std::string& queue, const std::string& ppd,
                 const LoopbackListener& printer) {
    EXPECT_EQ(test::Lpadmin(server_, {"-p", queue, "-E", "-v", DeviceOf(printer), "-m",
                                      "keldo/" + ppd + ".ppd"}),
              "");
  }
  // The queue prints to a new listener.
  void MoveQueue(const std::string& queue, const LoopbackListener& printer) {
    EXPECT_EQ(test::Lpadmin(server_, {"-p", queue, "-v", DeviceOf(printer)}), "");
  }

  int Print(const std::string& queue, const std::vector<std::string>& lp, const std::string& file) {
    std::string refusal;
    const int job = test::SubmitJob(server_, queue, lp, file, &refusal);
    EXPECT_GT(job, 0) << refusal;
    EXPECT_EQ(test::WaitForJob(server_, job), "completed") << server_.Log();
    return job;
  }

  test::PrivateCupsServer server_;
  test::TempDir dir_;
};

TEST_F(PrintServerTest, EachJobArrivesAsKeldoPrintsItsDataFile) {
  for (const JobCase& c : kJobCases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_ / (std::string(c.name) + "-" + c.file_name);
    test::WriteFile(file, c.data);
    LoopbackListener printer(AF_INET, LoopbackListener::Behaviour::kTakeAll);
    ASSERT_TRUE(printer.ok());
    const std::string queue = std::string("q_") + c.ppd;
    if (QueueAttributes(server_, queue).count("printer-name") == 0) {
      MakeQueue(queue, c.ppd, printer);
    } else {
      MoveQueue(queue, printer);
    }
    const int job = Print(queue, c.lp, file);
    printer.Finish();
    const test::KeldoRun keldo = test::RunKeldo(file, c.switches, c.env);
    ASSERT_EQ(keldo.status, 0);
    std::string expected;
    for (int i = 0; i < c.copies; ++i) expected += keldo.bytes;
    EXPECT_TRUE(test::SameBytes(expected, printer.received()));
    EXPECT_EQ(JobAttributes(server_, job)["job-state"], "completed") << server_.Log();
  }
}

// A queue's own defaults (lpadmin -o, kept in its copy of the PPD) stand for keldo's; a job's
// option still wins over them.
TEST_F(PrintServerTest, AQueuesDefaultsAreItsOwnSwitches) {
  LoopbackListener first(AF_INET, LoopbackListener::Behaviour::kTakeAll);
  MakeQueue("labels", "keldo-escp", first);
  ASSERT_EQ(
      test::Lpadmin(server_, {"-p", "labels", "-o", "H=4", "-o", "R=1", "-o", "EscpSetup=western"}),
      "");
  const std::string file = dir_ / "list.txt";
  test::WriteFile(file, "**********\r\nQ1\r\nQ2\r\n");
  Print("labels", {}, file);
  first.Finish();
  EXPECT_TRUE(test::SameBytes(
      test::RunKeldo(file, {"E1", "H4", "R1"}, {"KELDO_ESCP=western"}).bytes, first.received()));
  LoopbackListener second(AF_INET, LoopbackListener::Behaviour::kTakeAll);
  MoveQueue("labels", second);
  Print("labels", {"-o", "H=2"}, file);
  second.Finish();
  EXPECT_TRUE(test::SameBytes(
      test::RunKeldo(file, {"E1", "H2", "R1"}, {"KELDO_ESCP=western"}).bytes, second.received()));
}

// Another machine's scheduler, without keldo, relays a job to the print server's queue over IPP:
// it arrives at the printer as keldo prints the data file.
TEST_F(PrintServerTest, AJobFromAClientSchedulerArrivesAsKeldoPrintsIt) {
  test::PrivateCupsServer client;
  client.AddProgram("backend", "ipp", "/usr/lib/cups/backend/ipp");
  ASSERT_TRUE(client.Start()) << client.failure();
  LoopbackListener first(AF_INET, LoopbackListener::Behaviour::kTakeNothing);
  MakeQueue("labels", "keldo-pcpr", first);
  ASSERT_EQ(test::Lpadmin(client, {"-p", "relay", "-E", "-v",
                                   "ipp://" + server_.Address() + "/printers/labels", "-m", "raw"}),
            "");
  // The client knows no keldo data type: it sends the file as it is (its name does not go with it)
  // and the server types it by its separator line.
  const std::string file = dir_ / "list.txt";
  test::WriteFile(file, "R2\r\n**********\r\nFROM\r\nTHE\r\nCLIENT\r\n");
  for (const char* height : {"5", "1"}) {
    SCOPED_TRACE(height);
    LoopbackListener printer_now(AF_INET, LoopbackListener::Behaviour::kTakeAll);
    MoveQueue("labels", printer_now);
    std::string refusal;
    const int job =
        test::SubmitJob(client, "relay", {"-o", std::string("H=") + height}, file, &refusal);
    ASSERT_GT(job, 0) << refusal;
    EXPECT_EQ(test::WaitForJob(client, job), "completed") << client.Log();
    ASSERT_TRUE(server_.WaitUntilIdle("labels")) << server_.Log();
    printer_now.Finish();
    EXPECT_TRUE(test::SameBytes(test::RunKeldo(file, {std::string("H") + height}, {}).bytes,
                                printer_now.received()))
        << server_.Log();
  }
}

// The lines of the job in the scheduler's log at one level ("E [date] [Job N] text"), in order.
std::vector<std::string> LogLinesOf(const std::string& log, char level, int job) {
  const std::string tag = "] [Job " + std::to_string(job) + "] ";
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    const std::size_t at = line.find(tag);
    if (line.starts_with(std::string(1, level) + " [") && at != std::string::npos) {
      lines.push_back(line.substr(at + tag.size()));
    }
    start = end + 1;
  }
  return lines;
}

// keldo's warnings are the job's WARNING: lines; the job prints as keldo prints.
TEST_F(PrintServerTest, KeldosWarningsAreWarningLinesOfTheJob) {
  const std::string file = dir_ / "warned.txt";
  test::WriteFile(file, "**********\r\nX\xE9\r\n");
  LoopbackListener printer(AF_INET, LoopbackListener::Behaviour::kTakeAll);
  MakeQueue("labels", "keldo-pcpr", printer);
  const int job = Print("labels", {"-o", "DataEncoding=bogus"}, file);
  printer.Finish();
  EXPECT_TRUE(test::SameBytes(test::RunKeldo(file, {}, {"KELDO_DATA_ENCODING=bogus"}).bytes,
                              printer.received()));
  const std::vector<std::string> warnings = LogLinesOf(server_.Log(), 'W', job);
  ASSERT_EQ(warnings.size(), 2u) << server_.Log();
  EXPECT_EQ(warnings[0],
            "keldo: KELDO_DATA_ENCODING=bogus: unknown encoding, the data file is read as CP932");
  // (the log doubles the backslash of \xE9)
  EXPECT_TRUE(warnings[1].starts_with("keldo: ") &&
              warnings[1].find("line 2, item 1: ") != std::string::npos &&
              warnings[1].find(": not in Code 39, left out of the bars: ") != std::string::npos)
      << warnings[1];
}

// A data file that keldo reports an error for: the job stops at the error with its Japanese
// message as the job's state message, the printer has what keldo sent before the error and
// nothing after it, and the queue prints the next job.
struct FailingJob {
  const char* name;
  const char* ppd;
  std::string data;
  std::vector<std::string> lp;
  std::vector<std::string> switches;
  std::vector<std::string> env;
  int error_number;
  const char* message;  // UTF-8
};

const FailingJob kFailingJobs[] = {
    {"no_separator_in_few_lines",
     "keldo-pcpr",
     "H2\r\nA1\r\nB2\r\n",
     {},
     {},
     {},
     62,
     "ファイルの終わりに達しました(ERR=62)"},
    {"an_item_of_20_MiB",
     "keldo-pcpr",
     "**********\r\n" + std::string(20 << 20, 'A') + "\r\n",
     {},
     {},
     {},
     14,
     "文字領域が足りません(ERR=14)"},
    {"unknown_escp_setup",
     "keldo-escp",
     "**********\r\nX\r\n",
     {"-o", "EscpSetup=kanji"},
     {"E1"},
     {"KELDO_ESCP=kanji"},
     68,
     "デバイスが準備されていません(ERR=68)"},
};

TEST_F(PrintServerTest, AnErrorStopsTheJobWithItsMessageAndTheQueuePrintsTheNext) {
  for (const FailingJob& c : kFailingJobs) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_ / (std::string(c.name) + ".txt");
    test::WriteFile(file, c.data);
    const std::string queue = std::string("e_") + c.name;
    {
      LoopbackListener printer(AF_INET, LoopbackListener::Behaviour::kTakeAll);
      ASSERT_TRUE(printer.ok());
      MakeQueue(queue, c.ppd, printer);
      std::vector<std::string> lp = {"-o", kKeldoData};
      lp.insert(lp.end(), c.lp.begin(), c.lp.end());
      const int job = test::SubmitJob(server_, queue, lp, file);
      ASSERT_GT(job, 0);
      EXPECT_EQ(test::WaitForJob(server_, job), "processing-stopped");
      printer.Finish();
      const test::KeldoRun keldo = test::RunKeldo(file, c.switches, c.env);
      EXPECT_EQ(keldo.status, c.error_number);
      EXPECT_TRUE(test::SameBytes(keldo.bytes, printer.received()));
      // Not "Filter failed": the filter exits only once the scheduler has read its lines.
      EXPECT_EQ(JobAttributes(server_, job)["job-printer-state-message"], c.message)
          << server_.Log();
      // In the log: the message, then the report's address and keldo's detail line (then the
      // scheduler's own line on the stopped job).
      const std::vector<std::string> errors = LogLinesOf(server_.Log(), 'E', job);
      ASSERT_GE(errors.size(), 3u) << server_.Log();
      EXPECT_EQ(errors[0], c.message);
      EXPECT_TRUE(errors[1].starts_with("module=")) << errors[1];
      EXPECT_TRUE(errors[2].starts_with("keldo: ")) << errors[2];
      const std::map<std::string, std::string> state = QueueAttributes(server_, queue);
      EXPECT_NE(state.at("printer-state"), "stopped");
      EXPECT_EQ(state.at("printer-is-accepting-jobs"), "true");
    }
    LoopbackListener next(AF_INET, LoopbackListener::Behaviour::kTakeAll);
    MoveQueue(queue, next);
    const std::string good = dir_ / "next.txt";
    test::WriteFile(good, "**********\r\nNEXT\r\n");
    Print(queue, {}, good);
    next.Finish();
    const std::vector<std::string> command_set =
        c.switches.empty() ? std::vector<std::string>{} : std::vector{c.switches[0]};
    EXPECT_TRUE(test::SameBytes(test::RunKeldo(good, command_set, {}).bytes, next.received()));
  }
}

}  // namespace
}  // namespace keldo
