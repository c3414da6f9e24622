#include "platform/linux/printer/printer_destinations.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace keldo {
namespace {

// The expected destinations, built from their parts.
PrinterDestination File(std::string path, bool device_like = false) {
  PrinterDestination d;
  d.path = std::move(path);
  d.device_like_name = device_like;
  return d;
}

PrinterDestination StandardOutput() {
  PrinterDestination d;
  d.kind = DestinationKind::kStandardOutput;
  return d;
}

PrinterDestination Cups(std::string queue) {
  PrinterDestination d;
  d.kind = DestinationKind::kCups;
  d.path = std::move(queue);
  return d;
}

PrinterDestination Socket(std::string host, std::string port, bool numeric = false,
                          std::vector<std::string> options = {},
                          std::vector<DestinationWarning> warnings = {}) {
  PrinterDestination d;
  d.kind = DestinationKind::kSocket;
  d.host = std::move(host);
  d.port = std::move(port);
  d.numeric_host = numeric;
  d.options = std::move(options);
  d.warnings = std::move(warnings);
  return d;
}

PrinterDestination Ipp(std::string uri, std::string host, std::string port, std::string path) {
  PrinterDestination d;
  d.kind = DestinationKind::kIpp;
  d.uri = std::move(uri);
  d.host = std::move(host);
  d.port = std::move(port);
  d.path = std::move(path);
  return d;
}

PrinterDestination None(std::string error) {
  PrinterDestination d;
  d.kind = DestinationKind::kNone;
  d.error = std::move(error);
  return d;
}

// The detail lines' list of the destinations keldo has.
const std::string kForms =
    "prints to a path (a file or device; with a colon: ./NAME), - (standard output), cups: or "
    "cups:QUEUE, socket://HOST[:PORT], ipp:// or ipps://HOST[:PORT]/PATH";

PrinterDestination NoScheme(const std::string& scheme) {
  return None("keldo has no " + scheme + ": destination; it " + kForms);
}

PrinterDestination NotAForm(const std::string& why) { return None(why + "; keldo " + kForms); }

struct Case {
  const char* setting;
  PrinterDestination expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.setting << '"'; }

class ParseDestinationTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParseDestinationTest, GivesTheDestinationOrWhyThereIsNone) {
  const PrinterDestination got = ParseDestination(GetParam().setting);
  const PrinterDestination& expected = GetParam().expected;
  EXPECT_EQ(got.kind, expected.kind);
  EXPECT_EQ(got.path, expected.path);
  EXPECT_EQ(got.host, expected.host);
  EXPECT_EQ(got.port, expected.port);
  EXPECT_EQ(got.error, expected.error);
  EXPECT_EQ(got, expected);  // the rest: options, warnings, the device-like name
}

const DestinationWarning kWaitEofOff{"waiteof=false",
                                     "keldo always waits for the printer to end the job"};
const DestinationWarning kConnectTimeout{"contimeout=30",
                                         "keldo waits 10 seconds for the connection"};

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseDestinationTest,
    ::testing::Values(
        // unset or empty, standard output, paths (a "/" before a colon keeps it a path)
        Case{"", File("keldo.prn")}, Case{"-", StandardOutput()},
        Case{"/dev/usb/lp0", File("/dev/usb/lp0")}, Case{"out.bin", File("out.bin")},
        Case{"./a:b", File("./a:b")}, Case{"/tmp/x:y", File("/tmp/x:y")},
        Case{"dir/socket:host", File("dir/socket:host")}, Case{"./-", File("./-")},
        // bare names that read like a printer: still files, marked for the warning
        Case{"lp0", File("lp0", true)}, Case{"LPT1", File("LPT1", true)},
        Case{"prn", File("prn", true)}, Case{"cups", File("cups", true)},
        Case{"Usb", File("Usb", true)}, Case{"ipp", File("ipp", true)},
        Case{"lp", File("lp", true)}, Case{"labels", File("labels")},
        Case{"lp0.txt", File("lp0.txt")}, Case{"/dev/lp0", File("/dev/lp0")},
        // CUPS, its scheme without case
        Case{"cups:", Cups("")}, Case{"cups:dotmatrix", Cups("dotmatrix")},
        Case{"CUPS:Labels", Cups("Labels")}, Case{"Cups:", Cups("")},
        Case{"cups://server/queue", NotAForm("not the name of a CUPS queue")},
        Case{"cups:two words", NotAForm("not the name of a CUPS queue")},
        // CUPS's socket URIs: the port, the trailing "/", IPv6 in brackets, case
        Case{"socket://printer", Socket("printer", "9100")},
        Case{"socket://printer:9101", Socket("printer", "9101")},
        Case{"socket://printer:9100/", Socket("printer", "9100")},
        Case{"socket://127.0.0.1/", Socket("127.0.0.1", "9100")},
        Case{"Socket://printer", Socket("printer", "9100")},
        Case{"SOCKET://printer:1", Socket("printer", "1")},
        Case{"socket://[::1]", Socket("::1", "9100", true)},
        Case{"socket://[::1]:9101/", Socket("::1", "9101", true)},
        Case{"socket://printer:65535", Socket("printer", "65535")},
        // the socket backend's options: those keldo does anyway pass silently
        Case{"socket://printer/?waiteof=true", Socket("printer", "9100", false, {"waiteof=true"})},
        Case{"socket://printer?snmp=false", Socket("printer", "9100", false, {"snmp=false"})},
        Case{"socket://printer:9100/?waiteof=false&contimeout=30",
             Socket("printer", "9100", false, {"waiteof=false", "contimeout=30"},
                    {kWaitEofOff, kConnectTimeout})},
        Case{"socket://printer/?snmp+Bogus=1",
             Socket("printer", "9100", false, {"snmp", "Bogus=1"},
                    {{"snmp", "keldo asks no printer for its state by SNMP"},
                     {"Bogus=1", "CUPS's socket backend has no such option"}})},
        Case{"socket://printer/?", Socket("printer", "9100")},
        // ports outside 1-65535 and other addresses that name nothing
        Case{"socket://printer:99999", None("the port is outside 1-65535")},
        Case{"socket://printer:0/", None("the port is outside 1-65535")},
        Case{"socket://printer:123456789012", None("the port is outside 1-65535")},
        Case{"socket://printer:91a0", None("the port is not a number")},
        Case{"socket://printer:", None("no port after the colon")},
        Case{"socket://", None("no host")}, Case{"socket://:9100", None("no host")},
        Case{"socket://[::1", None("an IPv6 address without its closing ]")},
        Case{"socket://[::1]9100", None("only :PORT may follow an IPv6 address in []")},
        // socket: forms that are not CUPS's
        Case{"socket:127.0.0.1", NotAForm("a socket printer is socket://HOST[:PORT]")},
        Case{"socket:host", NotAForm("a socket printer is socket://HOST[:PORT]")},
        Case{"socket://printer/queue",
             NotAForm("a socket printer has no path: socket://HOST[:PORT][/][?OPTIONS]")},
        Case{"socket://printer#x",
             NotAForm("a socket printer has no path: socket://HOST[:PORT][/][?OPTIONS]")},
        // IPP: read, its scheme in lower case in the URI
        Case{"ipp://printer/ipp/print",
             Ipp("ipp://printer/ipp/print", "printer", "631", "/ipp/print")},
        Case{"IPPS://printer:8631/printers/labels",
             Ipp("ipps://printer:8631/printers/labels", "printer", "8631", "/printers/labels")},
        Case{"ipp://printer:0/x", None("the port is outside 1-65535")},
        Case{"ipp:labels", NotAForm("an IPP printer is ipp://HOST[:PORT]/PATH")},
        // schemes keldo does not have, and a colon that no "/" stands before
        Case{"lpd://server/queue", NoScheme("lpd")}, Case{"usb://EPSON/LQ-690", NoScheme("usb")},
        Case{"dnssd://Printer._pdl-datastream._tcp.local/", NoScheme("dnssd")},
        Case{"a:b", NoScheme("a")}, Case{"LPD:x", NoScheme("lpd")},
        Case{"http://printer/", NoScheme("http")}, Case{"lp0:", NoScheme("lp0")},
        Case{"x-y.z+w:1", NoScheme("x-y.z+w")},
        Case{":9100", NotAForm("a colon without a / before it and no scheme (a letter, then "
                               "letters, digits, +, - or .) in front of it")},
        Case{"my labels:1", NotAForm("a colon without a / before it and no scheme (a letter, "
                                     "then letters, digits, +, - or .) in front of it")},
        Case{"1a:b", NotAForm("a colon without a / before it and no scheme (a letter, then "
                              "letters, digits, +, - or .) in front of it")}));

// A diagnostic names the destination as the user wrote it, but never its password.
TEST(DestinationNameTest, APasswordInTheAddressIsHidden) {
  const struct {
    const char* setting;
    const char* shown;
  } cases[] = {
      {"ipp://ann:secret@printer/ipp/print", "ipp://ann:***@printer/ipp/print"},
      {"ipps://ann:s%40c:r@printer:631/x", "ipps://ann:***@printer:631/x"},
      {"ipp://ann@printer/ipp/print", "ipp://ann@printer/ipp/print"},
      {"socket://printer:9100/?a=b@c", "socket://printer:9100/?a=b@c"},
      {"./a:b@c", "./a:b@c"},
      {"", "keldo.prn"},
      {"-", "standard output"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DestinationName(c.setting, "UTF-8"), c.shown) << c.setting;
  }
}

}  // namespace
}  // namespace keldo
