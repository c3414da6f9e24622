#include "settings/data_file.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/run_error.h"
#include "platform/shift_jis.h"
#include "settings/stop_bytes.h"

namespace keldo {
namespace {

constexpr int kCtrlZ = 0x1A;

constexpr StopBytes kPlainStops = MakeStopBytes(",\r\n");
constexpr StopBytes kQuotedStops = MakeStopBytes("\"");

// The errors of an item reader, out of line: the hot functions that read items then build no
// message on their stack.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowItemTooLong() {
  throw RunError(
      error::kOutOfStringSpace, Step::kItemLength,
      "more than " + StringLimitText() + " read for one item (blanks and NUL bytes counted)");
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowPastEnd() {
  throw RunError(error::kInputPastEnd, Step::kReadItemEnd, "the file ends where an item should be");
}

// The reader of one item of the file, or of one end-of-file test. Small, and passed by value, so
// that it lives in registers. Every byte it passes over
// counts toward the string limit, NUL bytes and blanks that are left out of the item included, so
// an endless stream of them ends with error 14 instead of being read for ever. Only the bytes that
// end the item (a comma, a line end) are not counted: an item of exactly the limit still reads.
class ItemReader {
 public:
  explicit ItemReader(ByteReader& file) : file_(file) {}

  // The next byte, not taken. A Ctrl-Z is the end of the file; it is never taken, so nothing
  // after it is read. A NUL byte is a byte like any other here (it is no blank and no end); only
  // the items leave it out.
  int Next() {
    const int byte = file_.Peek();
    return byte == kCtrlZ ? ByteReader::kEnd : byte;
  }
  // Takes the byte that ends the item.
  void SkipEnd() { file_.Skip(); }
  // Takes a byte that belongs to the item, or that the item leaves out.
  void Consume() {
    if (++counted_ == kStringLimit + 1) ThrowItemTooLong();
    file_.Skip();
  }
  // Takes the bytes of the current block before the first stop byte and appends them to the
  // item: the common bytes of an item in one scan and one append instead of a step each. It
  // stops short where the string limit would be passed, so that the byte past it is taken by
  // Consume, which reports it. The stop byte is left for the step-by-step rules.
  template <const StopBytes& kStops>
  void ConsumeRun(std::string& item) {
    TakeRun<kStops>(file_, counted_, item);
  }
  void SkipBlanks() {
    while (Next() == ' ') Consume();
  }
  // After a CR that ends an item, an LF directly after it belongs to the line end; after a lone
  // LF, a CR does.
  void SkipLineEnd(int first) {
    if (Next() == (first == '\r' ? '\n' : '\r')) SkipEnd();
  }

 private:
  ByteReader& file_;
  std::size_t counted_ = 0;
};

// Adds a byte to the item; NUL bytes are dropped wherever they stand in it, and noted in
// dropped. The reader's count holds the item to the string limit.
inline void AppendItemByte(std::string& item, int byte, bool& dropped) {
  if (byte != 0) {
    item.push_back(static_cast<char>(byte));
  } else {
    dropped = true;
  }
}

// Leading tabs and blanks go, and trailing blanks; the full-width blank counts as a blank at
// either end. The characters are read from the left, so a trail byte 0x81 before "@" is no
// full-width blank.
void TrimPlainItem(std::string& item) {
  // Most items have nothing to trim: no tab, blank or full-width blank can start
  // them, and no blank or full-width blank end them, so the pass below is not needed.
  if (item.empty()) return;
  const char front = item.front();
  const char back = item.back();
  if (front != '\t' && front != ' ' && front != kFullWidthBlank.front() && back != ' ' &&
      back != kFullWidthBlank.back()) {
    return;
  }
  std::size_t start = 0;
  while (start < item.size()) {
    if (item[start] == '\t' || item[start] == ' ') {
      ++start;
    } else if (IsFullWidthBlankAt(item, start)) {
      start += 2;
    } else {
      break;
    }
  }
  std::size_t end = start;  // just after the last character that is no blank
  for (std::size_t i = start; i < item.size();) {
    const bool pair = IsSjisLeadByte(static_cast<unsigned char>(item[i])) && i + 1 < item.size();
    const bool blank = pair ? IsFullWidthBlankAt(item, i) : item[i] == ' ';
    i += pair ? 2 : 1;
    if (!blank) end = i;
  }
  item.erase(end);
  item.erase(0, start);
}

// Both readers return whether NUL bytes were dropped.
bool ReadQuoted(ItemReader reader, std::string& item) {
  bool dropped = false;
  reader.Consume();  // the opening quote
  for (;;) {
    reader.ConsumeRun<kQuotedStops>(item);
    const int byte = reader.Next();
    if (byte == ByteReader::kEnd) return dropped;
    reader.Consume();
    if (byte == '"') break;
    AppendItemByte(item, byte, dropped);
  }
  reader.SkipBlanks();
  const int after = reader.Next();
  if (after == ',') {
    reader.SkipEnd();
  } else if (after == '\r' || after == '\n') {
    reader.SkipEnd();
    reader.SkipLineEnd(after);
  }
  return dropped;
}

bool ReadPlain(ItemReader reader, std::string& item) {
  bool dropped = false;
  for (;;) {
    reader.ConsumeRun<kPlainStops>(item);
    const int byte = reader.Next();
    if (byte == ByteReader::kEnd) break;
    if (byte == ',') {
      reader.SkipEnd();
      break;
    }
    if (byte == '\r' || byte == '\n') {
      reader.SkipEnd();
      reader.SkipLineEnd(byte);
      break;
    }
    reader.Consume();
    AppendItemByte(item, byte, dropped);
  }
  TrimPlainItem(item);
  return dropped;
}

}  // namespace

bool ReadItem(ByteReader& file, std::string& item) {
  item.clear();
  ItemReader reader(file);
  reader.SkipBlanks();
  const int first = reader.Next();
  if (first == ByteReader::kEnd) ThrowPastEnd();
  return first == '"' ? ReadQuoted(reader, item) : ReadPlain(reader, item);
}

bool AtEndOfFile(ByteReader& file) {
  // Taking the blanks changes nothing: the next ReadItem would skip them first.
  ItemReader reader(file);
  reader.SkipBlanks();
  return reader.Next() == ByteReader::kEnd;
}

}  // namespace keldo
