#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/step_boundary.h"

namespace keldo {

// Files on Linux: a name is converted from CP932 to the console encoding and looked up without
// case; the file is read in large blocks, converted to CP932 from data_encoding
// (KELDO_DATA_ENCODING) or the UTF-8 of a byte-order mark. The name "-" is standard input, read
// the same way (a file named "-" is "./-").
class LinuxFiles final : public Files {
 public:
  // Interrupted opens and reads pass a step boundary, so the abort key reaches a blocked run.
  LinuxFiles(const std::string& console_encoding, StepBoundary& steps,
             std::string data_encoding = {}, Diagnostics* diagnostics = nullptr);

  std::unique_ptr<ByteReader> OpenForReading(std::string_view name) override;
  void DataEnded() override;

  // Tells whether an interrupt was answered N (the run went on) since the run began: with data
  // from standard input, their writer may have ended by the same Ctrl+C.
  void WatchInterrupts(std::function<bool()> interrupt_answered) {
    interrupt_answered_ = std::move(interrupt_answered);
  }

 private:
  std::unique_ptr<ByteReader> OpenStandardInput();
  // The reader of an open descriptor: converted to CP932 as it streams in.
  std::unique_ptr<ByteReader> Reading(int fd, std::optional<std::uint64_t> size,
                                      std::string shown_name);

  EncodingConverter to_console_;
  EncodingConverter from_console_;
  StepBoundary& steps_;
  std::string data_encoding_;
  Diagnostics* diagnostics_;
  std::function<bool()> interrupt_answered_;
  bool standard_input_may_end_early_ = false;  // the data file is standard input, no file
};

}  // namespace keldo
