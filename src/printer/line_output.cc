#include "printer/line_output.h"

#include <algorithm>
#include <string>

#include "platform/encoding.h"

namespace keldo {
namespace {

// The always-ready interface takes the line in blocks of this size, with a step boundary before
// each: a few microseconds apart, so the abort key is served as promptly as per byte.
constexpr std::size_t kEmulatedBlock = 4096;

}  // namespace

LineOutput::LineOutput(Console& console, SystemPrinter& systemPrinter, PrinterInterface& port,
                       StepBoundary& steps)
    : console_(console),
      systemPrinter_(systemPrinter),
      port_(port),
      emulated_(dynamic_cast<EmulatedPort*>(&port)),
      steps_(steps) {}

void LineOutput::SendLine(std::string_view line) {
  static const std::string kPrinting = Sjis("１行印字中です。");
  console_.WriteLine(kPrinting);
  steps_.Check();
  if (emulated_ != nullptr) {
    for (std::size_t pos = 0; pos < line.size(); pos += kEmulatedBlock) {
      steps_.Check();
      emulated_->TakeBytes(line.substr(pos, kEmulatedBlock));
    }
  } else {
    Handshake(line);
  }
  steps_.Check();
  systemPrinter_.EndLine();
}

void LineOutput::Handshake(std::string_view line) {
  for (const char byte : line) {
    while ((port_.Read(PrinterInterface::kStatusPort) & PrinterInterface::kReadyBit) == 0) {
      steps_.Check();
    }
    steps_.Check();
    port_.Write(PrinterInterface::kDataPort, static_cast<std::uint8_t>(byte));
    steps_.Check();
    port_.Write(PrinterInterface::kControlPort, PrinterInterface::kStrobeLow);
    steps_.Check();
    port_.Write(PrinterInterface::kControlPort, PrinterInterface::kStrobeHigh);
    steps_.Check();
  }
}

}  // namespace keldo
