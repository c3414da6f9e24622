#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

#include "preview/c_file.h"

namespace keldo::preview {

// The printer byte stream, read block by block: a file, or standard input for "-".
class StreamInput {
 public:
  StreamInput(const std::string& file, std::istream& in);

  // Appends the next block to `bytes`; false at the end of the stream. Throws PreviewError when
  // the stream cannot be read.
  bool ReadBlock(std::string& bytes);

 private:
  std::string name_;
  std::istream& in_;
  CFile file_;  // none for standard input
};

}  // namespace keldo::preview
