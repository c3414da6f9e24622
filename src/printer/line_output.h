#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/printer_interface.h"
#include "platform/step_boundary.h"
#include "printer/system_printer.h"
#include "printer_commands/print_line.h"

namespace keldo {

// Puts finished lines on paper, by the line path chosen where the run is wired: the default, an
// interface whose printer is the system printer output itself, always ready, where a line joins
// the stream whole with its CR LF; or a real port, where each byte goes with the busy/strobe
// handshake and the CR LF then through the system printer output. A line's own buffer takes its
// CR LF while it is sent, so that the two go out as one piece without a copy.
class LineOutput {
 public:
  // The default path.
  LineOutput(Console& console, SystemPrinter& system_printer, StepBoundary& steps)
      : LineOutput(console, system_printer, nullptr, steps) {}
  // The handshake through a real port.
  LineOutput(Console& console, SystemPrinter& system_printer, PrinterInterface& port,
             StepBoundary& steps)
      : LineOutput(console, system_printer, &port, steps) {}

  // Sends the line; it is as it was afterwards, also when the run ends during the send.
  void SendLine(PrintLine& line) { SendLine(line, 1); }
  // The same, unchanged line `times` times in a row (none when times < 1), as a bar line is.
  void SendLine(PrintLine& line, int times);
  // A bare line end through the system printer output.
  void EndLine() { system_printer_.EndLine(); }
  // A command that moves the paper and prints nothing, through the system printer output.
  void WriteCommand(std::string_view bytes) { system_printer_.Write(bytes); }

 private:
  LineOutput(Console& console, SystemPrinter& system_printer, PrinterInterface* port,
             StepBoundary& steps);
  void SendOnce(std::string_view line_and_end, bool again);
  void Handshake(std::string_view line);

  Console& console_;
  SystemPrinter& system_printer_;
  PrinterInterface* port_;  // null: the default path
  StepBoundary& steps_;
  std::string printing_;  // the message of every line, made once
};

}  // namespace keldo
