#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace keldo {

// A list of lines read as a keldo data file whose every line is one datum: the separator line
// first, then each line as a quoted item, so that commas and blanks stay in the datum. Empty lines
// are passed over. A line that holds a double quote cannot be quoted and is read by the data
// file's own rules. A UTF-8 byte-order mark stays in front, where keldo's reading finds it.
class TextListReader final : public ByteReader {
 public:
  explicit TextListReader(std::unique_ptr<ByteReader> text) : text_(std::move(text)) {}
  std::optional<std::uint64_t> Size() const override { return std::nullopt; }
  bool ReadAsCp932() const override { return text_->ReadAsCp932(); }

 protected:
  bool Refill() override;

 private:
  void AddLine(std::string_view line);
  void TakeByteOrderMark();

  std::unique_ptr<ByteReader> text_;
  std::string line_;      // the line being gathered
  std::string block_;     // the data file's bytes handed out next
  bool started_ = false;  // the byte-order mark has been looked for
  bool any_line_ = false;
  bool ended_ = false;
};

}  // namespace keldo
