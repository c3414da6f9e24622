#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/step_boundary.h"

namespace keldo {

// Files on Linux: a name is looked up without case in the console encoding, by each part's text
// or its own bytes; the file is read in large blocks, converted to CP932 from data_encoding
// (KELDO_DATA_ENCODING) or the UTF-8 of a byte-order mark.
class LinuxFiles final : public Files {
 public:
  // Interrupted opens and reads pass a step boundary, so the abort key reaches a blocked run.
  LinuxFiles(const std::string& console_encoding, StepBoundary& steps,
             std::string data_encoding = {}, Diagnostics* diagnostics = nullptr);

  std::unique_ptr<ByteReader> OpenForReading(std::string_view name) override;

 private:
  EncodingConverter to_console_;
  EncodingConverter from_console_;  // as the command line converts an argument
  EncodingConverter shown_from_console_;
  StepBoundary& steps_;
  std::string data_encoding_;
  Diagnostics* diagnostics_;
};

}  // namespace keldo
