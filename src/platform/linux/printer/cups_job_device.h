#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/linux/printer/printer_errors.h"
#include "platform/linux/printer/printer_wait.h"
#include "platform/printer_device.h"
#include "platform/step_boundary.h"

// libcups' own name of its connection, declared ahead so that its header stays out of this one.
typedef struct _http_s http_t;  // NOLINT(bugprone-reserved-identifier)

namespace keldo {

struct CupsLibrary;

// A job whose one document streams through libcups: to a CUPS queue (cups:) or to an IPP printer
// (ipp:, ipps:). It holds the connection, writes the document in parts with a step boundary
// between two, and ends the job: finished within the bounded wait at the end of a run, cancelled
// on a connection of its own after a stop. The destinations create the job their own way.
class CupsJobDevice : public BufferingPrinterDevice {
 public:
  ~CupsJobDevice() override;

  // What is buffered and what a stop left unwritten, then the end of the document, all within
  // about two seconds, so that the server prints the job with what it has received.
  void CloseWithin() final;
  // Drops the document and asks the server to cancel the job, within about two seconds.
  void CancelJob() final;

 protected:
  // Between two parts of a long write a step boundary serves the abort key: libcups itself waits
  // without one.
  explicit CupsJobDevice(StepBoundary& steps);

  // Loads libcups (null: it cannot be loaded); a job never asks at the console for a password, so
  // a server that wants one refuses the job.
  const CupsLibrary* LoadLibrary();
  // Connects to the server of the job, kept for the cancel; false when it does not answer.
  // encryption: libcups' http_encryption_t.
  bool Connect(std::string host, int port, int encryption);
  // From here on the server knows the job by its number: a stop cancels it. 0: no job (it has
  // ended, or was never made).
  void SetJob(int job) { job_ = job; }
  int job() const { return job_; }
  void CloseConnection();
  // Closes the connection, so that the end of the run ends no document, and throws.
  [[noreturn]] void Fail(PrinterFailure failure);
  [[noreturn]] void Fail(PrinterFailure failure, std::string_view server_reason);

  StepBoundary& steps() { return steps_; }

  const CupsLibrary* cups_ = nullptr;  // loaded at the open
  http_t* http_ = nullptr;  // owned, open while the job's requests are; closed by CloseConnection

 private:
  void Transfer(std::span<const std::string_view> pieces) final;
  // One request write of at most one part of the first piece.
  ssize_t Send(const iovec* pieces, int count) const;

  // The document's request could not be written: the run ends with its failure.
  [[noreturn]] virtual void WriteFailed() = 0;
  // Ends the open document: the end of the request and the server's answer; false when the
  // server did not accept it (cupsLastError says why).
  virtual bool EndDocument() = 0;
  // Asks the server on http to cancel the job.
  virtual void RequestCancel(http_t* http, int job) = 0;

  StepBoundary& steps_;
  BoundedWriter writer_;
  std::string host_;
  int port_ = 0;
  int encryption_ = 0;
  int job_ = 0;
};

}  // namespace keldo
