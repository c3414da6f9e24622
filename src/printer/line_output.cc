#include "printer/line_output.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text_encoding.h"

namespace keldo {

namespace {

// Gives the line its line end for as long as it lives.
class LineEndAdded {
 public:
  explicit LineEndAdded(PrintLine& line) : line_(line), size_(line.size()) {
    line_.append(SystemPrinter::kLineEnd);
  }
  ~LineEndAdded() { line_.Truncate(size_); }
  LineEndAdded(const LineEndAdded&) = delete;
  LineEndAdded& operator=(const LineEndAdded&) = delete;

 private:
  PrintLine& line_;
  std::size_t size_;
};

}  // namespace

LineOutput::LineOutput(Console& console, SystemPrinter& system_printer, PrinterInterface* port,
                       StepBoundary& steps)
    : console_(console),
      system_printer_(system_printer),
      port_(port),
      steps_(steps),
      printing_(Sjis("１行印字中です。")) {}

void LineOutput::SendLine(PrintLine& line, int times) {
  if (times < 1) return;
  const LineEndAdded added(line);
  for (int pass = 1; pass <= times; ++pass) SendOnce(line, /*again=*/pass > 1);
}

void LineOutput::SendOnce(std::string_view line_and_end, bool again) {
  // What is held (bare line ends) reaches the printer before this line's message.
  system_printer_.LineBoundary();
  console_.WriteLine(printing_);
  steps_.Check();
  if (port_ == nullptr) {
    // The always-ready interface takes the whole line: one write with its line end.
    system_printer_.SendPrintedLine(line_and_end, again);
    return;
  }
  Handshake(line_and_end.substr(0, line_and_end.size() - SystemPrinter::kLineEnd.size()));
  steps_.Check();
  system_printer_.SendPrintedLine(SystemPrinter::kLineEnd);
}

void LineOutput::Handshake(std::string_view line) {
  PrinterInterface& port = *port_;
  for (const char byte : line) {
    while ((port.Read(PrinterInterface::kStatusPort) & PrinterInterface::kReadyBit) == 0) {
      steps_.Check();
    }
    steps_.Check();
    port.Write(PrinterInterface::kDataPort, static_cast<std::uint8_t>(byte));
    steps_.Check();
    port.Write(PrinterInterface::kControlPort, PrinterInterface::kStrobeLow);
    steps_.Check();
    port.Write(PrinterInterface::kControlPort, PrinterInterface::kStrobeHigh);
    steps_.Check();
  }
}

}  // namespace keldo
