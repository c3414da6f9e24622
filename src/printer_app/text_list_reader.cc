#include "printer_app/text_list_reader.h"

#include "platform/run_error.h"

namespace keldo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The separator and the first datum share the first line, so that the data file's line numbers,
// which keldo's warnings name, are the list's own.
constexpr std::string_view kHeader = "**********,";
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

void TextListReader::TakeByteOrderMark() {
  started_ = true;
  text_->Peek();  // the first block
  if (text_->Buffered().starts_with(kByteOrderMark)) {
    text_->SkipBuffered(kByteOrderMark.size());
    block_ += kByteOrderMark;
  }
}

void TextListReader::AddLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty()) return;
  block_ += any_line_ ? std::string_view() : kHeader;
  any_line_ = true;
  const bool quotable = line.find('"') == std::string_view::npos;
  if (quotable) block_ += '"';
  block_ += line;
  if (quotable) block_ += '"';
  block_ += '\n';
}

bool TextListReader::Refill() {
  block_.clear();
  if (!started_) TakeByteOrderMark();
  while (block_.size() < kBlock && !ended_) {
    const std::string_view part = text_->ReadRestOfBlock();
    if (part.empty()) {
      ended_ = true;
      AddLine(line_);
      line_.clear();
      if (!any_line_) block_ += "**********\n";
      break;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = part.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
      if (line_.empty()) {
        AddLine(part.substr(start, end - start));
      } else {
        line_.append(part.substr(start, end - start));
        AddLine(line_);
        line_.clear();
      }
    }
    line_.append(part.substr(start));
    // A line longer than keldo holds is handed on as it is: the item's limit ends the run.
    if (line_.size() > kStringLimit) {
      block_ += any_line_ ? std::string_view() : kHeader;
      any_line_ = true;
      block_ += line_;
      line_.clear();
    }
  }
  if (block_.empty()) return false;
  SetBlock(block_.data(), block_.data() + block_.size());
  return true;
}

}  // namespace keldo
