/*
 * Converts strings through one iconv descriptor, opened by the constructor, kept as an untyped
 * pointer and closed by the destructor. Convert resets the shift state, passes the text through a
 * fixed buffer, copies a byte that iconv refuses and finally flushes.
 */
#include <iconv.h>

#include <cerrno>

#include "platform/encoding.h"

namespace keldo {
namespace {

const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

iconv_t Descriptor(void* descriptor) { return static_cast<iconv_t>(descriptor); }

}  // namespace

// descriptor_ is left unset for equal encodings and for a pair iconv cannot open; Convert then
// returns the text as it came.
EncodingConverter::EncodingConverter(const std::string& to, const std::string& from) {
  if (SameEncoding(to, from)) return;
  iconv_t descriptor = iconv_open(to.c_str(), from.c_str());
  if (descriptor != kFailed) descriptor_ = descriptor;
}

EncodingConverter::~EncodingConverter() {
  if (descriptor_ != nullptr) iconv_close(Descriptor(descriptor_));
}

std::string EncodingConverter::Convert(std::string_view text) {
  if (descriptor_ == nullptr) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2 + 8);
  iconv(Descriptor(descriptor_), nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t result = iconv(Descriptor(descriptor_), &in, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    // A full buffer is no error in the text: in already points past the converted part, so the
    // loop goes on.
    if (errno == E2BIG) continue;
    // An invalid or unconvertible sequence (EILSEQ), or one cut short at the end (EINVAL):
    // keep its first byte as it is and go on after it.
    out.push_back(*in);
    ++in;
    --in_left;
    // Clears the state left by the refused sequence, so that the next byte is read as the start of
    // a character.
    iconv(Descriptor(descriptor_), nullptr, nullptr, nullptr, nullptr);
  }
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(Descriptor(descriptor_), nullptr, nullptr, &out_ptr, &out_left);
  out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
  return out;
}

}  // namespace keldo
