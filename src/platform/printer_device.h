#pragma once

#include <span>
#include <string_view>

namespace keldo {

// The system printer device (a file, a character device, a FIFO, a socket, a CUPS job); abstract
// so that tests can keep the byte stream and inject device errors. Failures are thrown as the
// run error of the printer message that the platform maps them to.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;

  virtual void Open() = 0;
  // Writes every byte of the pieces, in order, in one system call where the destination takes
  // them all at once (a line and its line end lie apart: no copy joins them). Interrupted and
  // short writes are retried. A stop at a step boundary during the write keeps the unwritten
  // rest for CloseWithin; a failure keeps nothing.
  virtual void WritePieces(std::span<const std::string_view> pieces) = 0;
  // The same for one piece, the usual write (a line with its line end): a device may take it
  // by a shorter path.
  virtual void Write(std::string_view bytes) { WritePieces({&bytes, 1}); }
  // True when bytes may be held back across lines (a regular file): a device must see each
  // line's bytes before its line end.
  virtual bool BuffersAcrossLines() const = 0;
  // A normal end: the job is complete at the printer (a CUPS document is finished), so that a
  // failure there is reported instead of the closing message. Most devices have nothing to do.
  virtual void Finish() {}
  // The end of the run: writes what a stop left unwritten and the last bytes with a bounded wait
  // (about two seconds), dropping what the printer does not take by then, and closes the device.
  // Never throws: the run is already ending.
  virtual void CloseWithin(std::string_view last_bytes) = 0;
};

}  // namespace keldo
