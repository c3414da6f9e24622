#include "printer/line_output.h"

#include <string>

#include "platform/encoding.h"

namespace keldo {

void LineOutput::SendLine(std::string_view line, int times) {
  for (int pass = 1; pass <= times; ++pass) SendOnce(line, /*again=*/pass > 1);
}

void LineOutput::SendOnce(std::string_view line, bool again) {
  static const std::string kPrinting = Sjis("１行印字中です。");
  // What is held (bare line ends) reaches the printer before this line's message.
  system_printer_.LineBoundary();
  console_.WriteLine(kPrinting);
  steps_.Check();
  if (port_ == nullptr) {
    // The always-ready interface takes the whole line: one write with its line end.
    system_printer_.WriteLine(line, again);
    return;
  }
  Handshake(line);
  steps_.Check();
  system_printer_.WriteLine({});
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
