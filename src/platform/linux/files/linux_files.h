#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/step_boundary.h"
#include "platform/text_encoding.h"

namespace keldo {

// Files on Linux: a name is looked up without case in the console encoding, by each part's text
// or its own bytes; the file is read in large blocks, converted to CP932 from data_encoding
// (KELDO_DATA_ENCODING) or the UTF-8 of a byte-order mark. The name "-" is standard input, read
// the same way (a file named "-" is "./-").
// The bytes of an open file, in large blocks; the reader closes fd. size: the file's when known.
std::unique_ptr<ByteReader> DescriptorReader(int fd, std::optional<std::uint64_t> size,
                                             StepBoundary& steps);

class LinuxFiles final : public Files {
 public:
  // Interrupted opens and reads pass a step boundary, so the abort key reaches a blocked run.
  LinuxFiles(const std::string& console_encoding, StepBoundary& steps,
             std::string data_encoding = {}, Diagnostics* diagnostics = nullptr);

  std::unique_ptr<ByteReader> OpenForReading(std::string_view name) override;
  bool IsFile(std::string_view name) override;
  // A file opened elsewhere, read as the data file is: converted from its encoding to CP932.
  std::unique_ptr<ByteReader> Converted(std::unique_ptr<ByteReader> raw);
  void DataEnded() override;

  // Tells whether an interrupt was answered N (the run went on) since the run began: with data
  // from standard input, their writer may have ended by the same Ctrl+C.
  void WatchInterrupts(std::function<bool()> interrupt_answered) {
    interrupt_answered_ = std::move(interrupt_answered);
  }

 private:
  std::unique_ptr<ByteReader> OpenStandardInput();

  EncodingConverter to_console_;
  EncodingConverter from_console_;  // as the command line converts an argument
  EncodingConverter shown_from_console_;
  StepBoundary& steps_;
  std::string data_encoding_;
  Diagnostics* diagnostics_;
  std::function<bool()> interrupt_answered_;
  bool standard_input_may_end_early_ = false;  // the data file is standard input, no file
};

}  // namespace keldo
