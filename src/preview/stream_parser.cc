#include "preview/stream_parser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/shift_jis.h"
#include "preview/command_tables.h"

namespace keldo::preview {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kFs = 0x1C;
// Enough to name what is wrong with a stream; the rest are only counted.
constexpr std::size_t kWarningsKept = 20;

// The 8 pins of a 1/60 inch column, each three 1/180 inch pins high.
constexpr std::uint32_t SpreadEightPins(unsigned char byte) {
  std::uint32_t dots = 0;
  for (int pin = 0; pin < 8; ++pin) {
    if (byte & (0x80 >> pin)) dots |= 0x7u << (21 - 3 * pin);
  }
  return dots;
}

const Command* Find(std::span<const Command> table, unsigned char code) {
  for (const Command& command : table) {
    if (static_cast<unsigned char>(command.code) == code) return &command;
  }
  return nullptr;
}

// For the sets of what a page already holds.
struct Hash {
  static std::size_t Mix(std::size_t seed, long long value) {
    return seed ^
           (std::hash<long long>{}(value) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
  }
  std::size_t operator()(const DotColumns& run) const {
    std::size_t seed = 0;
    for (long long value : {run.x, run.y, run.count, run.width}) seed = Mix(seed, value);
    return Mix(seed, run.dots);
  }
  std::size_t operator()(const TextCell& cell) const {
    std::size_t seed = 0;
    for (long long value : {cell.x, cell.y, cell.width}) seed = Mix(seed, value);
    return Mix(seed, cell.code);
  }
};

}  // namespace

// The printer's state between the bytes: the head position, pitches and the page being laid out.
// A command whose bytes have not all come yet is read again from its start when more come.
class StreamParser::Machine {
 public:
  Machine(CommandFamily set, PageSink on_page, WarningSink on_warning, int page_length)
      : set_(set),
        on_page_(std::move(on_page)),
        on_warning_(std::move(on_warning)),
        page_length_(page_length) {
    page_.length = page_length_;
  }

  void Feed(std::string_view bytes) {
    buffer_.erase(0, pos_);
    consumed_ += pos_;
    pos_ = 0;
    buffer_.append(bytes);
    Parse();
  }

  void Finish() {
    at_end_ = true;
    Parse();
    if (dropped_warnings_ > 0) {
      on_warning_("and " + std::to_string(dropped_warnings_) + " more warnings");
    }
    EndRun();
    if (!page_.empty()) {
      HandOn(std::move(page_));
    } else if (pages_handed_on_ == 0) {
      on_page_(Page{});
    }
  }

 private:
  void Parse() {
    while (pos_ < buffer_.size()) {
      start_ = pos_;
      if (!Step()) {
        pos_ = start_;  // the rest of the command has not come yet
        return;
      }
    }
  }

  bool pcpr() const { return set_ == CommandFamily::kPcpr; }
  std::size_t left() const { return buffer_.size() - pos_; }
  unsigned char At(std::size_t offset) const {
    return static_cast<unsigned char>(buffer_[pos_ + offset]);
  }
  int Word(std::size_t offset) const { return At(offset) | At(offset + 1) << 8; }
  // Whether the command being read has `bytes` bytes from its start; false until they come, and
  // at the end of the stream false for good.
  bool Have(std::size_t bytes) const { return left() >= bytes || at_end_; }

  // Warnings name the offset in the stream of the command or character they are about.
  void Warn(const std::string& what) {
    if (warnings_ >= kWarningsKept) {
      ++dropped_warnings_;
      return;
    }
    ++warnings_;
    on_warning_("byte " + std::to_string(consumed_ + start_) + ": " + what);
  }
  // The command being read, for warnings only: built when one is given, not per command.
  std::string Name() const {
    char text[24];
    std::snprintf(text, sizeof text, "%s %02X", prefix_ == kEsc ? "ESC" : "FS", code_);
    return text;
  }
  // A command cut off by the end of the stream: the printer would wait for the rest for ever.
  void Truncated(const std::string& name) {
    Warn("the stream ends inside " + name);
    pos_ = buffer_.size();
  }

  // One character or command; false when its bytes have not all come yet.
  bool Step() {
    const unsigned char byte = At(0);
    if (byte == kEsc || byte == kFs) return Sequence(byte);
    if (IsSjisLeadByte(byte) && left() < 2 && !at_end_) return false;
    ++pos_;
    switch (byte) {
      case '\r': x_ = 0; return true;
      case '\n': FeedPaper(pitch_); return true;
      case '\f': NewPage(); return true;
      case '\b': x_ = std::max(0, x_ - cell_); return true;
      case ' ': Advance(cell_); return true;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) return true;  // other control codes print nothing
    if (IsSjisLeadByte(byte) && pos_ < buffer_.size()) {
      const unsigned char trail = At(0);
      ++pos_;
      Text(static_cast<std::uint16_t>(byte << 8 | trail), 2);
      return true;
    }
    Text(byte, 1);
    return true;
  }

  bool Sequence(unsigned char prefix) {
    if (!Have(2)) return false;
    if (left() < 2) {
      Truncated(prefix == kEsc ? "ESC" : "FS");
      return true;
    }
    prefix_ = prefix;
    code_ = At(1);
    const auto table = prefix == kEsc ? (pcpr() ? std::span<const Command>(kPcprEscape)
                                                : std::span<const Command>(kEscpEscape))
                                      : (pcpr() ? std::span<const Command>(kPcprFs)
                                                : std::span<const Command>(kEscpFs));
    const Command* command = Find(table, code_);
    if (command == nullptr) {
      Warn("unknown command " + Name() + " skipped");
      pos_ += 2;
      return true;
    }
    switch (command->action) {
      case Action::kRepeatColumn: return RepeatColumn(command->value);
      case Action::kBitImage: return BitImage();
      case Action::kBitImage8: return BitImage8(command->value);
      default: break;
    }
    if (!Have(2u + command->params)) return false;
    if (left() < 2u + command->params) {
      Truncated(Name());
      return true;
    }
    const int n = command->params > 0 ? At(2) : 0;
    switch (command->action) {
      case Action::kReset:
        cell_ = kPica;
        pitch_ = kSixthInch;
        break;
      case Action::kPitch: cell_ = command->value; break;
      case Action::kLineSpacing: pitch_ = command->value; break;
      case Action::kLineSpacing180: pitch_ = n * kPinHeight; break;
      case Action::kLineSpacing60: pitch_ = n * kUnitsPerInchY / 60; break;
      case Action::kFeed180: FeedPaper(n * kPinHeight); break;
      case Action::kAbsolute60: x_ = std::min(kCarriageWidth, Word(2) * kUnitsPerInchX / 60); break;
      default: break;
    }
    pos_ += 2 + command->params;
    return true;
  }

  // PC-PR ESC "U" / "V", nnnn in four decimal digits, then one column of `bytes` bytes.
  bool RepeatColumn(int bytes) {
    if (!Have(6u + bytes)) return false;
    if (left() < 6u + bytes) {
      Truncated(Name());
      return true;
    }
    int count = 0;
    for (int i = 2; i < 6; ++i) {
      if (At(i) < '0' || At(i) > '9') {
        Warn(Name() + " without a four-digit count skipped");
        pos_ += 2;
        return true;
      }
      count = count * 10 + (At(i) - '0');
    }
    const std::uint32_t dots = bytes == 3
                                   ? static_cast<std::uint32_t>(At(6) << 16 | At(7) << 8 | At(8))
                                   : SpreadEightPins(At(6));
    pos_ += 6 + bytes;
    Columns(count, kUnitsPerInchX / GraphicsDpi(CommandFamily::kPcpr), dots);
    return true;
  }

  // ESC/P ESC "*" m nL nH, then nL + 256 nH columns in the mode's bytes.
  bool BitImage() {
    if (!Have(5)) return false;
    if (left() < 5) {
      Truncated(Name());
      return true;
    }
    const int mode = At(2);
    const int count = Word(3);
    const auto found = std::find_if(kEscpBitImageModes.begin(), kEscpBitImageModes.end(),
                                    [mode](const BitImageMode& m) { return m.mode == mode; });
    if (found == kEscpBitImageModes.end()) {
      Warn(Name() + " with unknown mode " + std::to_string(mode) + " skipped");
      pos_ += 5;
      return true;
    }
    if (!Have(5u + static_cast<std::size_t>(count) * found->bytes)) return false;
    if (found->bytes == 6) Warn(Name() + " 48-pin mode " + std::to_string(mode) + " not drawn");
    ColumnData(5, count, found->bytes, kUnitsPerInchX / found->dpi);
    return true;
  }

  bool BitImage8(int dpi) {
    if (!Have(4)) return false;
    if (left() < 4) {
      Truncated(Name());
      return true;
    }
    if (!Have(4u + static_cast<std::size_t>(Word(2)))) return false;
    ColumnData(4, Word(2), 1, kUnitsPerInchX / dpi);
    return true;
  }

  // The columns of a bit image, all of which have come unless the stream ended inside them.
  void ColumnData(int header, int count, int bytes, int width) {
    pos_ += header;
    const int present = static_cast<int>(std::min<std::size_t>(count, left() / bytes));
    for (int i = 0; i < present; ++i, pos_ += bytes) {
      if (bytes == 1) Columns(1, width, SpreadEightPins(At(0)));
      if (bytes == 3)
        Columns(1, width, static_cast<std::uint32_t>(At(0) << 16 | At(1) << 8 | At(2)));
      if (bytes == 6) Columns(1, width, 0);
    }
    if (present < count) Truncated(Name() + " data");
  }

  void Columns(int count, int width, std::uint32_t dots) {
    const int room = (kCarriageWidth - x_) / width;
    if (count > room) PastTheEdge();
    count = std::min(count, room);
    if (count <= 0) return;
    if (dots != 0) {
      if (run_.count > 0 && run_.y == y_ && run_.width == width && run_.dots == dots &&
          run_.x + run_.count * width == x_) {
        run_.count += count;
      } else {
        EndRun();
        run_ = {x_, y_, count, width, dots};
      }
    }
    x_ += count * width;
  }
  // The run of columns being printed joins the page once it is whole; one the page already holds
  // (the same columns printed again over themselves) is not held twice.
  void EndRun() {
    if (run_.count == 0) return;
    if (struck_runs_.insert(run_).second) page_.columns.push_back(run_);
    run_ = DotColumns{};
  }

  // A cell struck again with the same character shows what it showed: it is held once, so that a
  // page takes the memory of what it shows, however often the head passes over it.
  void Text(std::uint16_t code, int cells) {
    if (x_ + cells * cell_ > kCarriageWidth) return PastTheEdge();
    const TextCell cell{x_, y_, cells * cell_, code};
    if (struck_cells_.insert(cell).second) page_.text.push_back(cell);
    x_ += cells * cell_;
  }

  void Advance(int units) {
    if (x_ + units > kCarriageWidth) PastTheEdge();
    x_ = std::min(kCarriageWidth, x_ + units);
  }

  void PastTheEdge() {
    if (!past_the_edge_) Warn("printing past the right edge of the carriage dropped");
    past_the_edge_ = true;
  }

  void FeedPaper(int units) {
    y_ += units;
    if (y_ >= page_length_) NewPage();
  }
  void NewPage() {
    EndRun();
    struck_runs_.clear();
    struck_cells_.clear();
    HandOn(std::exchange(page_, Page{}));
    page_.length = page_length_;
    y_ = 0;
  }
  // Blank pages wait until a page with something on it follows: those at the end are dropped.
  void HandOn(Page page) {
    if (page.empty()) {
      ++blank_pages_waiting_;
      return;
    }
    Page blank;
    blank.length = page_length_;
    for (; blank_pages_waiting_ > 0; --blank_pages_waiting_) on_page_(blank);
    on_page_(page);
    ++pages_handed_on_;
  }

  const CommandFamily set_;
  const PageSink on_page_;
  const WarningSink on_warning_;
  const int page_length_;     // in vertical units
  std::string buffer_;        // the bytes not yet laid out, from the command being read on
  std::size_t consumed_ = 0;  // bytes of the stream before buffer_
  std::size_t pos_ = 0;
  std::size_t start_ = 0;
  bool at_end_ = false;
  unsigned char prefix_ = 0;
  unsigned char code_ = 0;
  Page page_;
  DotColumns run_;  // the columns being printed, not yet on the page
  std::unordered_set<DotColumns, Hash> struck_runs_;
  std::unordered_set<TextCell, Hash> struck_cells_;
  std::size_t pages_handed_on_ = 0;
  std::size_t blank_pages_waiting_ = 0;
  std::size_t warnings_ = 0;
  std::size_t dropped_warnings_ = 0;
  bool past_the_edge_ = false;
  int x_ = 0;
  int y_ = 0;
  int cell_ = kPica;
  int pitch_ = kSixthInch;
};

StreamParser::StreamParser(CommandFamily set, PageSink on_page, WarningSink on_warning,
                           int page_length)
    : machine_(
          std::make_unique<Machine>(set, std::move(on_page), std::move(on_warning), page_length)) {}
StreamParser::~StreamParser() = default;
void StreamParser::Feed(std::string_view bytes) { machine_->Feed(bytes); }
void StreamParser::Finish() { machine_->Finish(); }

std::optional<CommandFamily> FindCommandSet(std::string_view stream) {
  for (std::size_t i = 0; i + 1 < stream.size(); ++i) {
    const auto prefix = static_cast<unsigned char>(stream[i]);
    const char code = stream[i + 1];
    if (prefix == kEsc && (code == '@' || code == '*')) return CommandFamily::kEscp;
    if (prefix == kEsc && (code == 'c' || code == 'U' || code == 'V')) return CommandFamily::kPcpr;
    if (prefix == kFs && code == 'S') return CommandFamily::kEscp;
    if (prefix == kFs && code == 'C') return CommandFamily::kPcpr;
  }
  return std::nullopt;
}

CommandFamily DetectCommandSet(std::string_view stream) {
  return FindCommandSet(stream).value_or(CommandFamily::kPcpr);
}

Document ParseStream(std::string_view stream, CommandFamily set, int page_length) {
  Document document;
  document.set = set;
  StreamParser parser(
      set, [&document](const Page& page) { document.pages.push_back(page); },
      [&document](const std::string& warning) { document.warnings.push_back(warning); },
      page_length);
  parser.Feed(stream);
  parser.Finish();
  return document;
}

}  // namespace keldo::preview
