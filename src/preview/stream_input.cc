/*
 * Reads a byte stream in blocks of up to 65536 bytes from a source fixed at construction: the
 * opened file, or the given istream for "-", in which case file_ stays empty.
 */
#include "preview/stream_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>

#include "preview/preview_error.h"

namespace keldo::preview {
namespace {

constexpr std::size_t kBlock = 65536;

}  // namespace

StreamInput::StreamInput(const std::string& file, std::istream& in) : name_(file), in_(in) {
  if (file == "-") return;
  file_.reset(std::fopen(file.c_str(), "rb"));
  if (!file_) throw PreviewError("cannot read ", file, std::string(": ") + std::strerror(errno));
}

bool StreamInput::ReadBlock(std::string& bytes) {
  char block[kBlock];
  std::size_t got = 0;
  if (file_) {
    got = std::fread(block, 1, sizeof block, file_.get());
    // Bytes read before an error are still handed on; the error throws when a call gets none.
    if (got == 0 && std::ferror(file_.get())) {
      throw PreviewError("cannot read ", name_, std::string(": ") + std::strerror(errno));
    }
  } else {
    // A short last block sets failbit too, so only bad() is taken as an error and gcount() tells
    // how much came.
    in_.read(block, sizeof block);
    got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) throw PreviewError("cannot read standard input");
  }
  bytes.append(block, got);
  return got > 0;
}

}  // namespace keldo::preview
