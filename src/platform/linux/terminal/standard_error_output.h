/*
 * Takes CP932 text and sends it to standard error through one converter that lives as long as the
 * object.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/error_output.h"
#include "platform/text_encoding.h"

namespace keldo {

// Standard error in the console encoding.
class StandardErrorOutput final : public ErrorOutput {
 public:
  explicit StandardErrorOutput(const std::string& encoding)
      : converter_(encoding, "CP932", Unconvertible::kEscape) {}
  void Write(std::string_view text) override;

 private:
  EncodingConverter converter_;
};

}  // namespace keldo
