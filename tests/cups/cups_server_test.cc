// keldo's driver in a real CUPS scheduler of the test's own, printing to a loopback socket
// printer: what the printer receives is what `keldo FFILE` prints with the same switches.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "cups/print_server.h"
#include "platform/linux/loopback_listener.h"
#include "platform/linux/private_cups_server.h"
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
    EXPECT_TRUE(server_.WaitUntilIdle(queue)) << server_.Log();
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

}  // namespace
}  // namespace keldo
