#include "preview/stream_parser.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "platform/encoding.h"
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

class Parser {
 public:
  Parser(std::string_view stream, CommandSet set) : stream_(stream) {
    document_.set = set;
    document_.pages.emplace_back();
  }

  Document Run() {
    while (pos_ < stream_.size()) Step();
    if (dropped_warnings_ > 0) {
      document_.warnings.push_back("and " + std::to_string(dropped_warnings_) + " more warnings");
    }
    while (document_.pages.size() > 1 && document_.pages.back().empty()) {
      document_.pages.pop_back();
    }
    return std::move(document_);
  }

 private:
  bool pcpr() const { return document_.set == CommandSet::kPcpr; }
  std::size_t left() const { return stream_.size() - pos_; }
  unsigned char At(std::size_t offset) const {
    return static_cast<unsigned char>(stream_[pos_ + offset]);
  }
  int Word(std::size_t offset) const { return At(offset) | At(offset + 1) << 8; }

  // Warnings name the offset of the command or character they are about.
  void Warn(const std::string& what) {
    if (document_.warnings.size() >= kWarningsKept) {
      ++dropped_warnings_;
      return;
    }
    document_.warnings.push_back("byte " + std::to_string(start_) + ": " + what);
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
    pos_ = stream_.size();
  }

  void Step() {
    start_ = pos_;
    const unsigned char byte = At(0);
    if (byte == kEsc || byte == kFs) return Sequence(byte);
    ++pos_;
    switch (byte) {
      case '\r':
        x_ = 0;
        return;
      case '\n':
        return Feed(pitch_);
      case '\f':
        return NewPage();
      case '\b':
        x_ = std::max(0, x_ - cell_);
        return;
      case ' ':
        return Advance(cell_);
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) return;  // other control codes print nothing
    if (IsSjisLeadByte(byte) && pos_ < stream_.size()) {
      const unsigned char trail = At(0);
      ++pos_;
      return Text(static_cast<std::uint16_t>(byte << 8 | trail), 2);
    }
    Text(byte, 1);
  }

  void Sequence(unsigned char prefix) {
    if (left() < 2) return Truncated(prefix == kEsc ? "ESC" : "FS");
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
      return;
    }
    switch (command->action) {
      case Action::kRepeatColumn:
        return RepeatColumn(command->value);
      case Action::kBitImage:
        return BitImage();
      case Action::kBitImage8:
        return BitImage8(command->value);
      default:
        break;
    }
    if (left() < 2u + command->params) return Truncated(Name());
    const int n = command->params > 0 ? At(2) : 0;
    switch (command->action) {
      case Action::kReset:
        cell_ = kPica;
        pitch_ = kSixthInch;
        break;
      case Action::kPitch:
        cell_ = command->value;
        break;
      case Action::kLineSpacing:
        pitch_ = command->value;
        break;
      case Action::kLineSpacing180:
        pitch_ = n * kPinHeight;
        break;
      case Action::kLineSpacing60:
        pitch_ = n * kUnitsPerInchY / 60;
        break;
      case Action::kFeed180:
        Feed(n * kPinHeight);
        break;
      case Action::kAbsolute60:
        x_ = std::min(kCarriageWidth, Word(2) * kUnitsPerInchX / 60);
        break;
      default:
        break;
    }
    pos_ += 2 + command->params;
  }

  // PC-PR ESC "U" / "V", nnnn in four decimal digits, then one column of `bytes` bytes.
  void RepeatColumn(int bytes) {
    if (left() < 6u + bytes) return Truncated(Name());
    int count = 0;
    for (int i = 2; i < 6; ++i) {
      if (At(i) < '0' || At(i) > '9') {
        Warn(Name() + " without a four-digit count skipped");
        pos_ += 2;
        return;
      }
      count = count * 10 + (At(i) - '0');
    }
    const std::uint32_t dots = bytes == 3
                                   ? static_cast<std::uint32_t>(At(6) << 16 | At(7) << 8 | At(8))
                                   : SpreadEightPins(At(6));
    pos_ += 6 + bytes;
    Columns(count, kUnitsPerInchX / GraphicsDpi(CommandSet::kPcpr), dots);
  }

  // ESC/P ESC "*" m nL nH, then nL + 256 nH columns in the mode's bytes.
  void BitImage() {
    if (left() < 5) return Truncated(Name());
    const int mode = At(2);
    const int count = Word(3);
    const auto found = std::find_if(kEscpBitImageModes.begin(), kEscpBitImageModes.end(),
                                    [mode](const BitImageMode& m) { return m.mode == mode; });
    if (found == kEscpBitImageModes.end()) {
      Warn(Name() + " with unknown mode " + std::to_string(mode) + " skipped");
      pos_ += 5;
      return;
    }
    if (found->bytes == 6) Warn(Name() + " 48-pin mode " + std::to_string(mode) + " not drawn");
    ColumnData(5, count, found->bytes, kUnitsPerInchX / found->dpi);
  }

  void BitImage8(int dpi) {
    if (left() < 4) return Truncated(Name());
    ColumnData(4, Word(2), 1, kUnitsPerInchX / dpi);
  }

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
    auto& runs = document_.pages.back().columns;
    if (dots != 0) {
      if (!runs.empty() && runs.back().y == y_ && runs.back().width == width &&
          runs.back().dots == dots && runs.back().x + runs.back().count * width == x_) {
        runs.back().count += count;
      } else {
        runs.push_back({x_, y_, count, width, dots});
      }
    }
    x_ += count * width;
  }

  void Text(std::uint16_t code, int cells) {
    if (x_ + cells * cell_ > kCarriageWidth) return PastTheEdge();
    document_.pages.back().text.push_back({x_, y_, cells * cell_, code});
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

  void Feed(int units) {
    y_ += units;
    if (y_ >= kPageLength) NewPage();
  }
  void NewPage() {
    document_.pages.emplace_back();
    y_ = 0;
  }

  std::string_view stream_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;
  unsigned char prefix_ = 0;
  unsigned char code_ = 0;
  Document document_;
  std::size_t dropped_warnings_ = 0;
  bool past_the_edge_ = false;
  int x_ = 0;
  int y_ = 0;
  int cell_ = kPica;
  int pitch_ = kSixthInch;
};

}  // namespace

CommandSet DetectCommandSet(std::string_view stream) {
  for (std::size_t i = 0; i + 1 < stream.size(); ++i) {
    const auto prefix = static_cast<unsigned char>(stream[i]);
    const char code = stream[i + 1];
    if (prefix == kEsc && (code == '@' || code == '*')) return CommandSet::kEscp;
    if (prefix == kEsc && (code == 'c' || code == 'U' || code == 'V')) return CommandSet::kPcpr;
    if (prefix == kFs && code == 'S') return CommandSet::kEscp;
    if (prefix == kFs && code == 'C') return CommandSet::kPcpr;
  }
  return CommandSet::kPcpr;
}

Document ParseStream(std::string_view stream, CommandSet set) { return Parser(stream, set).Run(); }

}  // namespace keldo::preview
