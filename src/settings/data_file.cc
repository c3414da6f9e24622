#include "settings/data_file.h"

#include "platform/encoding.h"
#include "platform/run_error.h"

namespace keldo {
namespace {

constexpr int kCtrlZ = 0x1A;

// The next byte, not taken. A Ctrl-Z is the end of the file; it is never taken, so nothing
// after it is read. A NUL byte is a byte like any other here (it is no blank and no end); only
// the items leave it out.
inline int Next(ByteReader& file) {
  const int byte = file.Peek();
  return byte == kCtrlZ ? ByteReader::kEnd : byte;
}

inline void SkipBlanks(ByteReader& file) {
  while (Next(file) == ' ') file.Skip();
}

// After a CR that ends an item, an LF directly after it belongs to the line end; after a lone
// LF, a CR does.
void TakeLineEnd(ByteReader& file, int first) {
  if (Next(file) == (first == '\r' ? '\n' : '\r')) file.Skip();
}

// Adds a byte to the item; NUL bytes are dropped wherever they stand in it.
inline void Keep(std::string& item, int byte) {
  if (byte == 0) return;
  if (item.size() == kStringLimit) {
    throw RunError(error::kOutOfStringSpace, Step::kItemLength, "item longer than 16 MiB");
  }
  item.push_back(static_cast<char>(byte));
}

bool IsFullWidthBlank(const std::string& item, std::size_t i) {
  return i + 1 < item.size() && item[i] == '\x81' && item[i + 1] == '\x40';
}

// Leading tabs and blanks go, and trailing blanks; the full-width blank counts as a blank at
// either end. The characters are read from the left, so a trail byte 0x81 before "@" is no
// full-width blank.
void TrimPlainItem(std::string& item) {
  std::size_t start = 0;
  while (start < item.size()) {
    if (item[start] == '\t' || item[start] == ' ') {
      ++start;
    } else if (IsFullWidthBlank(item, start)) {
      start += 2;
    } else {
      break;
    }
  }
  std::size_t end = start;  // just after the last character that is no blank
  for (std::size_t i = start; i < item.size();) {
    const bool pair = IsSjisLeadByte(static_cast<unsigned char>(item[i])) && i + 1 < item.size();
    const bool blank = pair ? IsFullWidthBlank(item, i) : item[i] == ' ';
    i += pair ? 2 : 1;
    if (!blank) end = i;
  }
  item.erase(end);
  item.erase(0, start);
}

void ReadQuoted(ByteReader& file, std::string& item) {
  file.Skip();  // the opening quote
  for (;;) {
    const int byte = Next(file);
    if (byte == ByteReader::kEnd) return;
    file.Skip();
    if (byte == '"') break;
    Keep(item, byte);
  }
  SkipBlanks(file);
  const int after = Next(file);
  if (after == ',') {
    file.Skip();
  } else if (after == '\r' || after == '\n') {
    file.Skip();
    TakeLineEnd(file, after);
  }
}

void ReadPlain(ByteReader& file, std::string& item) {
  for (;;) {
    const int byte = Next(file);
    if (byte == ByteReader::kEnd) break;
    file.Skip();
    if (byte == ',') break;
    if (byte == '\r' || byte == '\n') {
      TakeLineEnd(file, byte);
      break;
    }
    Keep(item, byte);
  }
  TrimPlainItem(item);
}

}  // namespace

void ReadItem(ByteReader& file, std::string& item) {
  item.clear();
  SkipBlanks(file);
  const int first = Next(file);
  if (first == ByteReader::kEnd) {
    throw RunError(error::kInputPastEnd, Step::kReadItemEnd, "the file ends where an item should be");
  }
  if (first == '"') {
    ReadQuoted(file, item);
  } else {
    ReadPlain(file, item);
  }
}

bool AtEndOfFile(ByteReader& file) {
  // Taking the blanks changes nothing: the next ReadItem would skip them first.
  SkipBlanks(file);
  return Next(file) == ByteReader::kEnd;
}

}  // namespace keldo
