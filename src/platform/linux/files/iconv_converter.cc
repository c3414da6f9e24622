/*
 * Converts a whole string at a time between two encodings and carries on past bytes that iconv
 * refuses: they are kept as they are or written as escapes, by the choice made at construction.
 * The handle is opened once and used again by each Convert, which therefore resets it first and
 * flushes it last. A handle that is not open makes Convert return its text unchanged.
 */
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/iconv_handle.h"
#include "platform/shift_jis.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

IconvHandle OpenUnlessSame(const std::string& to, const std::string& from) {
  if (SameEncoding(to, from)) return IconvHandle();
  return IconvHandle(to, from);
}

}  // namespace

// Both directions are tried because names go out to the console encoding and directory entries
// come back from it.
bool ConverterOpens(const std::string& encoding) {
  return IconvHandle::Opens("CP932", encoding) && IconvHandle::Opens(encoding, "CP932");
}

EncodingConverter::EncodingConverter(const std::string& to, const std::string& from,
                                     Unconvertible unconvertible)
    : unconvertible_(unconvertible),
      from_cp932_(FamilyOf(from) == EncodingFamily::kCp932),
      converter_(OpenUnlessSame(to, from)) {}

EncodingConverter::~EncodingConverter() = default;

// Counts the bytes to escape as one unit. If the CP932 pair 0x85 0x41 has no counterpart, both
// bytes are escaped as \x85\x41; a length of 1 would leave 0x41 to be converted next as the letter
// A.
std::size_t EncodingConverter::UnconvertedLength(std::string_view bytes) const {
  if (unconvertible_ == Unconvertible::kAsIs || !from_cp932_) return 1;
  return StartsWithSjisPair(bytes) ? 2 : 1;
}

std::string EncodingConverter::Convert(std::string_view text) {
  if (!converter_.is_open()) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2 + 8);
  converter_.Reset();
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t result = converter_.Convert(&in, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    // The buffer is full, but iconv has moved in and in_left past what it converted, so the next
    // turn goes on from there with an empty buffer.
    if (errno == E2BIG) continue;
    // An invalid or unconvertible sequence (EILSEQ), or one cut short at the end (EINVAL): kept
    // as it is or shown as escapes, and the conversion goes on after it.
    const std::size_t length = UnconvertedLength({in, in_left});
    for (std::size_t i = 0; i < length; ++i) {
      if (unconvertible_ == Unconvertible::kAsIs) {
        out.push_back(in[i]);
      } else {
        // Holds the backslash, the x, two digits and the closing NUL. The cast below keeps a byte
        // from 0x80 up from being sign-extended to eight digits.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(in[i]));
        out += escaped;
      }
    }
    in += length;
    in_left -= length;
    converter_.Reset();
  }
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  // A stateful encoding such as ISO-2022-JP may need closing bytes to return to its initial state;
  // for others this adds nothing.
  converter_.Finish(&out_ptr, &out_left);
  out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
  return out;
}

}  // namespace keldo
