#include "platform/linux/files/converting_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/key_bytes.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kWindow = 256;

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

ConvertingReader::ConvertingReader(std::unique_ptr<ByteReader> raw, std::string encoding,
                                   Diagnostics& diagnostics)
    : raw_(std::move(raw)), encoding_(std::move(encoding)), diagnostics_(diagnostics) {}

std::optional<std::uint64_t> ConvertingReader::Size() const {
  if (!started_ || converter_.is_open()) return std::nullopt;
  return raw_->Size();
}

void ConvertingReader::Start() {
  started_ = true;
  // The mark may come in pieces when the blocks are small: gather up to its length.
  while (work_.size() < kByteOrderMark.size()) {
    const std::string_view block = raw_->ReadRestOfBlock();
    if (block.empty()) break;
    work_.append(block);
  }
  std::string from = encoding_;
  if (std::string_view(work_).starts_with(kByteOrderMark)) {
    work_.erase(0, kByteOrderMark.size());
    from = "UTF-8";
  }
  const EncodingFamily family = FamilyOf(from);
  if (family == EncodingFamily::kCp932 || family == EncodingFamily::kUnknown) return;
  family_ = family;
  converter_ = IconvHandle("CP932", from);
}

bool ConvertingReader::Refill() {
  if (!started_) Start();
  if (!converter_.is_open()) {
    if (!work_.empty()) {
      // The start of a CP932 file, gathered for its mark, as it is.
      out_.swap(work_);
      work_.clear();
      SetBlock(out_.data(), out_.data() + out_.size());
      return true;
    }
    // Then the file's own blocks, as they are.
    const std::string_view block = raw_->ReadRestOfBlock();
    if (block.empty()) return false;
    SetBlock(block.data(), block.data() + block.size());
    return true;
  }
  if (out_at_ < out_.size()) return HandOver();
  for (;;) {
    const std::string_view block = raw_->ReadRestOfBlock();
    work_.append(block);
    next_.clear();
    next_waiting_.clear();
    scanned_ = 0;
    lines_in_next_ = 0;
    Convert(block.empty());
    if (!next_.empty()) {
      // The block handed over stays as it is until the next one is made.
      lines_out_ += lines_in_out_;
      out_.swap(next_);
      waiting_.swap(next_waiting_);
      out_at_ = 0;
      waiting_at_ = 0;
      lines_in_out_ = static_cast<std::size_t>(std::count(out_.begin(), out_.end(), '\n'));
      return HandOver();
    }
    if (block.empty()) return false;
  }
}

bool ConvertingReader::HandOver() {
  // The reading has reached the text that these warnings name.
  for (; waiting_at_ < waiting_.size() && waiting_[waiting_at_].offset == out_at_; ++waiting_at_) {
    Warn(waiting_[waiting_at_]);
  }
  // Each warning names at least one byte: the part handed over is never empty.
  const std::size_t end =
      waiting_at_ < waiting_.size() ? waiting_[waiting_at_].offset : out_.size();
  SetBlock(out_.data() + out_at_, out_.data() + end);
  out_at_ = end;
  return true;
}

void ConvertingReader::Convert(bool at_end) {
  char* in = work_.data();
  std::size_t in_left = work_.size();
  char buffer[4096];
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    // The converter is given a window of the input at a time: it may take in all it is given
    // before it meets a character that CP932 cannot show, and a block of such characters would
    // cost the square of its length.
    const std::size_t window = std::min(in_left, kWindow);
    std::size_t window_left = window;
    const std::size_t result = converter_.Convert(&in, &window_left, &out_ptr, &out_left);
    in_left -= window - window_left;
    next_.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL && in_left > window_left) continue;  // cut by the window: the next one
    if (errno == EINVAL && !at_end) break;  // cut short by the block: the next one completes it
    // Not valid text: its first byte stays as it is. Valid text that CP932 cannot show: the
    // whole character stays as it is, and is warned about.
    const std::size_t length = errno == EILSEQ ? CharacterLength({in, in_left}) : 0;
    const std::size_t kept = length == 0 ? 1 : length;
    if (length > 0) WarnUnshowable({in, kept});
    next_.append(in, kept);
    in += kept;
    in_left -= kept;
    converter_.Reset();
  }
  work_.erase(0, work_.size() - in_left);
}

std::size_t ConvertingReader::CharacterLength(std::string_view bytes) const {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const std::size_t length = LeadLength(family_, at(0));
  if (length == 1 || length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    // UTF-8 continues with 10xxxxxx; EUC-JP's second and third bytes are A1 to FE.
    const bool continues =
        family_ == EncodingFamily::kUtf8 ? (at(i) & 0xC0) == 0x80 : InRange(at(i), 0xA1, 0xFE);
    if (!continues) return 0;
  }
  return length;
}

std::size_t ConvertingReader::LinesBefore() {
  const auto from = next_.begin() + static_cast<std::ptrdiff_t>(scanned_);
  lines_in_next_ += static_cast<std::size_t>(std::count(from, next_.end(), '\n'));
  scanned_ = next_.size();
  return lines_out_ + lines_in_out_ + lines_in_next_;
}

void ConvertingReader::WarnUnshowable(std::string_view bytes) {
  Waiting waiting{next_.size(), LinesBefore() + 1, {}, std::min(bytes.size(), std::size_t{4})};
  std::copy_n(bytes.begin(), waiting.length, waiting.bytes.begin());
  next_waiting_.push_back(waiting);
}

void ConvertingReader::Warn(const Waiting& waiting) {
  Warning warning;
  warning.place.file = diagnostics_.data_file();
  warning.place.line = waiting.line;
  warning.words = "text that CP932 cannot show, kept as it is:";
  // Its bytes: they are no CP932 text, so they cannot be shown as it.
  for (std::size_t i = 0; i < waiting.length; ++i) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(waiting.bytes[i]));
    warning.words.append(" ").append(escaped);
  }
  diagnostics_.WarnAboutData(warning);
}

}  // namespace keldo
