// KELDO_PRN as a user types it, on the keldo program itself: each value a destination or an
// error, and no file made for an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/linux/printer/loopback_listener.h"
#include "support/bytes.h"
#include "support/printer_bytes.h"
#include "support/process.h"

namespace keldo {
namespace {

using test::LoopbackListener;

// What `keldo D1 H1` prints.
const std::string kOneBarcode = test::kSetupPcpr + std::string(12, ' ') + "1" + test::kCrLf +
                                test::BarLine(6, {test::kOne}, 2, test::BarCommands::kPcpr) +
                                test::kCrLf + test::kCrLf;

// Shared tail of the error texts, compared word for word with the program's. It starts with a verb
// because the cases put "keldo" or "it" before it: a:b gives "keldo has no a: destination; it
// prints to a path ...".
const std::string kForms =
    "prints to a path (a file or device; with a colon: ./NAME), - (standard output), cups: or "
    "cups:QUEUE, socket://HOST[:PORT], ipp:// or ipps://HOST[:PORT]/PATH";

// Starts the program inside dir, so a relative destination becomes a file there, where FilesIn and
// ReadFile look for it.
test::ProcessResult Keldo(const test::TempDir& dir, const std::string& destination) {
  return test::RunProcess(KELDO_BINARY, {"D1", "H1"},
                          {"KELDO_PRN=" + destination, "KELDO_PORT=", "LC_ALL=C.UTF-8"},
                          dir.path());
}

// The iterator gives no fixed order; that is enough for callers that compare with an empty list.
std::vector<std::string> FilesIn(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct ErrorCase {
  const char* destination;
  std::string reason;  // the detail line's, after the destination
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ErrorCase;
// without it a failing case would be shown as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.destination << '"'; }

class DestinationErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DestinationErrorTest, IsNotReadyAndMakesNoFile) {
  test::TempDir dir;
  const auto result = Keldo(dir, GetParam().destination);
  EXPECT_EQ(result.status, 68);
  EXPECT_EQ(result.err, std::string("\nデバイスが準備されていません(ERR=68)\n") +
                            "module=PLATFORM at address 0005:0511\nkeldo: " +
                            GetParam().destination + ": " + GetParam().reason + "\n");
  EXPECT_EQ(result.out.find("印字を終了しました。"), std::string::npos);
  // A value such as a:b is also a legal file name, so falling back to a path would leave a file
  // here.
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{});
}

// A known scheme in the wrong shape is answered with what is wrong with it, an unknown one with
// "has no ...: destination". Ports 99999 and 0 lie on either side of the range, and the capital in
// Socket shows that the scheme is matched without case.
INSTANTIATE_TEST_SUITE_P(
    TypedWrongly, DestinationErrorTest,
    ::testing::Values(
        ErrorCase{"socket:127.0.0.1", "a socket printer is socket://HOST[:PORT]; keldo " + kForms},
        ErrorCase{"ipp:labels", "an IPP printer is ipp://HOST[:PORT]/PATH; keldo " + kForms},
        ErrorCase{"lpd://server/queue", "keldo has no lpd: destination; it " + kForms},
        ErrorCase{"usb://EPSON/LQ-690", "keldo has no usb: destination; it " + kForms},
        ErrorCase{"dnssd://Printer._pdl-datastream._tcp.local/",
                  "keldo has no dnssd: destination; it " + kForms},
        ErrorCase{"a:b", "keldo has no a: destination; it " + kForms},
        ErrorCase{"socket://127.0.0.1:99999", "the port is outside 1-65535"},
        ErrorCase{"Socket://127.0.0.1:0/", "the port is outside 1-65535"},
        ErrorCase{"cups://localhost/labels", "not the name of a CUPS queue; keldo " + kForms}));

// The same name as the failing a:b above; the slash before the colon is what makes it a path.
TEST(DestinationTest, AColonAfterASlashIsAPath) {
  test::TempDir dir;
  const auto result = Keldo(dir, "./a:b");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(test::SameBytes(kOneBarcode, test::ReadFile(dir / "a:b")));
}

// A bare name that reads like a printer prints into the file it names, with a word when the file
// is new; an existing file is the user's own choice.
TEST(DestinationTest, ANameThatReadsLikeAPrinterWarnsWhenItMakesANewFile) {
  // Each name gets a directory of its own, so the first run makes the file and the second, in the
  // same directory, finds it.
  for (const char* name : {"lp0", "LPT1", "prn", "cups", "usb", "ipp"}) {
    test::TempDir dir;
    const auto made = Keldo(dir, name);
    EXPECT_EQ(made.status, 0) << name;
    EXPECT_EQ(made.err, std::string("keldo: warning: KELDO_PRN=") + name + " made the new file " +
                            name +
                            " in the current directory; a printer is a device (/dev/usb/lp0), "
                            "cups:QUEUE or socket://HOST[:PORT]\n");
    EXPECT_TRUE(test::SameBytes(kOneBarcode, test::ReadFile(dir / name))) << name;
    const auto again = Keldo(dir, name);
    EXPECT_EQ(again.status, 0) << name;
    EXPECT_EQ(again.err, "") << name;
  }
  // A new file alone is no reason to warn: labels.prn is new as well and stays silent.
  test::TempDir dir;
  EXPECT_EQ(Keldo(dir, "labels.prn").err, "");
}

// CUPS's own socket URI, written as CUPS writes it or with other case, reaches the printer; the
// backend's options that keldo does not follow are named.
TEST(DestinationTest, CupsSocketUrisReachThePrinter) {
  struct Case {
    std::string tail;  // after "socket://127.0.0.1:PORT"
    std::string scheme;
    std::string warnings;
  };
  // Starts at the colon because the destination before it holds the listener's port, known only at
  // run time.
  const std::string waiteof_warning =
      ": the option waiteof=false does not apply: keldo always waits for the printer to end the "
      "job\n";
  // waiteof=true asks for what keldo does anyway, so only false brings a warning.
  for (const Case& c :
       {Case{"/", "socket", ""}, Case{"", "Socket", ""}, Case{"/?waiteof=true", "SOCKET", ""},
        Case{"/?waiteof=false", "socket", waiteof_warning}}) {
    LoopbackListener printer(AF_INET, LoopbackListener::Behaviour::kTakeAll);
    ASSERT_TRUE(printer.ok());
    test::TempDir dir;
    const std::string destination = c.scheme + "://" + printer.Address() + c.tail;
    const auto result = Keldo(dir, destination);
    printer.Finish();
    EXPECT_EQ(result.status, 0) << destination << result.err;
    EXPECT_TRUE(test::SameBytes(kOneBarcode, printer.received())) << destination;
    EXPECT_EQ(result.err,
              c.warnings.empty() ? "" : "keldo: warning: KELDO_PRN=" + destination + c.warnings);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace keldo
