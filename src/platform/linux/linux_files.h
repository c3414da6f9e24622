#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/step_boundary.h"

namespace keldo {

// Files on Linux: a name is converted from CP932 to the console encoding and looked up without
// case; the file is read in large blocks.
class LinuxFiles final : public Files {
 public:
  // Interrupted opens and reads pass a step boundary, so the abort key reaches a blocked run.
  LinuxFiles(const std::string& consoleEncoding, StepBoundary& steps);

  std::unique_ptr<ByteReader> OpenForReading(std::string_view name) override;

 private:
  EncodingConverter toConsole_;
  StepBoundary& steps_;
};

}  // namespace keldo
