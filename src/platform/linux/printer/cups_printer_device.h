#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/linux/printer/printer_errors.h"
#include "platform/linux/printer/printer_wait.h"
#include "platform/printer_device.h"
#include "platform/step_boundary.h"

// libcups' own name of its connection, declared ahead so that its header stays out of this one.
typedef struct _http_s http_t;  // NOLINT(bugprone-reserved-identifier)

namespace keldo {

struct CupsLibrary;

// A raw job (application/vnd.cups-raw: no filter touches the bytes) on a CUPS queue, "cups:QUEUE",
// or on the default destination, "cups:". The scheduler is the one libcups finds (CUPS_SERVER,
// client.conf, the local one). A job is not a file: every line goes out before its line end.
class CupsPrinterDevice final : public BufferingPrinterDevice {
 public:
  // queue: empty for the default destination.
  // Between two parts of a long write a step boundary serves the abort key: libcups itself
  // waits without one.
  CupsPrinterDevice(std::string queue, StepBoundary& steps)
      : queue_(std::move(queue)),
        writer_(steps, [this](const iovec* pieces, int count) { return Send(pieces, count); }) {}
  ~CupsPrinterDevice() override;

  // Creates the job and starts its one document.
  void Open() override;
  // Writes the last bytes and finishes the document within about two seconds, so the scheduler
  // prints the job with what it has received.
  void Finish() override;
  void CloseWithin() override;

 private:
  void Transfer(std::span<const std::string_view> pieces) override;
  void CloseConnection();
  // One request write of at most one part of the first piece.
  ssize_t Send(const iovec* pieces, int count) const;
  // Closes the connection, so that the end of the run finishes no document, and throws.
  [[noreturn]] void Fail(PrinterFailure failure);
  // Fail for a destination the scheduler did not find: the queue named, or the default one.
  [[noreturn]] void FailToFind(PrinterFailure failure);

  std::string queue_;
  BoundedWriter writer_;
  std::string destination_;            // the queue's name at the scheduler
  const CupsLibrary* cups_ = nullptr;  // loaded at the open
  http_t* http_ = nullptr;  // owned, open while the document is; closed by CloseConnection
};

}  // namespace keldo
