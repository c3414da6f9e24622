#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
// The bytes of an open file, in large blocks; the reader closes fd. size: the file's when known.
std::unique_ptr<ByteReader> DescriptorReader(int fd, std::optional<std::uint64_t> size,
                                             StepBoundary& steps);

class LinuxFiles final : public Files {
 public:
  // Interrupted opens and reads pass a step boundary, so the abort key reaches a blocked run.
  LinuxFiles(const std::string& console_encoding, StepBoundary& steps,
             std::string data_encoding = {}, Diagnostics* diagnostics = nullptr);

  std::unique_ptr<ByteReader> OpenForReading(std::string_view name) override;
  // A file opened elsewhere, read as the data file is: converted from its encoding to CP932.
  std::unique_ptr<ByteReader> Converted(std::unique_ptr<ByteReader> raw);

 private:
  EncodingConverter to_console_;
  EncodingConverter from_console_;  // as the command line converts an argument
  EncodingConverter shown_from_console_;
  StepBoundary& steps_;
  std::string data_encoding_;
  Diagnostics* diagnostics_;
};

}  // namespace keldo
