#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/printer_interface.h"
#include "platform/step_boundary.h"
#include "printer/emulated_port.h"
#include "printer/system_printer.h"

namespace keldo {

// Puts finished lines on paper: each byte through the printer interface with the busy/strobe
// handshake, then CR LF through the system printer output.
class LineOutput {
 public:
  LineOutput(Console& console, SystemPrinter& systemPrinter, PrinterInterface& port,
             StepBoundary& steps);

  void SendLine(std::string_view line);
  // A bare line end through the system printer output.
  void EndLine() { systemPrinter_.EndLine(); }

 private:
  void Handshake(std::string_view line);

  Console& console_;
  SystemPrinter& systemPrinter_;
  PrinterInterface& port_;
  EmulatedPort* emulated_;  // set when the port is the always-ready emulation
  StepBoundary& steps_;
};

}  // namespace keldo
