#include "preview/png_writer.h"

#include <endian.h>
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "preview/c_file.h"
#include "preview/preview_error.h"

namespace keldo::preview {
namespace {

constexpr double kMetresPerInch = 0.0254;

// Owns the libpng write structures.
class PngWriteHandle {
 public:
  PngWriteHandle()
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &OnError, &OnWarning)),
        info_(png_ ? png_create_info_struct(png_) : nullptr) {}
  ~PngWriteHandle() { png_destroy_write_struct(&png_, &info_); }
  PngWriteHandle(const PngWriteHandle&) = delete;
  PngWriteHandle& operator=(const PngWriteHandle&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  const char* error() const { return error_; }

 private:
  static void OnError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngWriteHandle*>(png_get_error_ptr(png));
    std::snprintf(self->error_, sizeof self->error_, "%s", message);
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}

  png_structp png_;
  png_infop info_;
  char error_[200] = "";
};

static_assert((kPaper & 1) == 1 && (kInk & 1) == 0, "PackRows reads a pixel's lowest bit");

// Rows of 1-bit pixels, eight to a byte, most significant first; 1 is white.
std::vector<png_byte> PackRows(const Raster& raster, std::size_t stride) {
  std::vector<png_byte> packed(stride * raster.height, 0);
  const int whole = raster.width / 8 * 8;
  for (int y = 0; y < raster.height; ++y) {
    const std::uint8_t* row = raster.pixels.data() + static_cast<std::size_t>(y) * raster.width;
    png_byte* out = packed.data() + y * stride;
    // Eight pixels at once: bit 0 of each (1 on paper, 0 on ink) gathered by one multiplication
    // into the top byte, the first pixel highest.
    for (int x = 0; x < whole; x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, row + x, sizeof eight);
      eight = le64toh(eight) & 0x0101010101010101u;
      out[x / 8] = static_cast<png_byte>((eight * 0x8040201008040201u) >> 56);
    }
    for (int x = whole; x < raster.width; ++x) {
      out[x / 8] |= static_cast<png_byte>((row[x] != kInk) << (7 - x % 8));
    }
  }
  return packed;
}

}  // namespace

void WritePng(const Raster& raster, const std::string& path) {
  const std::size_t stride = (static_cast<std::size_t>(raster.width) + 7) / 8;
  std::vector<png_byte> packed = PackRows(raster, stride);
  std::vector<png_bytep> rows(raster.height);
  for (int y = 0; y < raster.height; ++y) rows[y] = packed.data() + y * stride;

  CFile file(std::fopen(path.c_str(), "wb"));
  if (!file) throw PreviewError("cannot write ", path, std::string(": ") + std::strerror(errno));
  PngWriteHandle handle;
  if (!handle.png() || !handle.info()) {
    throw PreviewError("cannot write ", path, ": out of memory for the PNG writer");
  }
  // libpng reports errors by longjmp: nothing with a destructor is created below this point.
  if (setjmp(png_jmpbuf(handle.png()))) {
    throw PreviewError("cannot write ", path, std::string(": ") + handle.error());
  }
  png_init_io(handle.png(), file.get());
  // Pages are mostly paper and whole bars: the fastest deflate with no row filter keeps them
  // within a few times the best size, at a fraction of the time.
  png_set_compression_level(handle.png(), Z_BEST_SPEED);
  png_set_filter(handle.png(), PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(handle.png(), handle.info(), raster.width, raster.height, 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(handle.png(), handle.info(),
               static_cast<png_uint_32>(std::lround(raster.dpi_x / kMetresPerInch)),
               static_cast<png_uint_32>(std::lround(raster.dpi_y / kMetresPerInch)),
               PNG_RESOLUTION_METER);
  png_write_info(handle.png(), handle.info());
  png_write_image(handle.png(), rows.data());
  png_write_end(handle.png(), handle.info());
  // The close is where a file system that writes late (NFS, a full quota) says so.
  if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0) {
    throw PreviewError("cannot write ", path, std::string(": ") + std::strerror(errno));
  }
}

}  // namespace keldo::preview
