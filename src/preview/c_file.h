#pragma once

#include <cstdio>
#include <memory>

namespace keldo::preview {

// A C stdio stream, closed when it goes: libpng writes through one.
struct CFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

}  // namespace keldo::preview
