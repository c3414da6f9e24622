// The page files: a PNG that libpng reads back dot for dot, at the printer's resolution.
#include "preview/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "preview/preview_error.h"
#include "support/process.h"

namespace keldo::preview {
namespace {

Raster Checkerboard(int width, int height) {
  Raster raster;
  raster.width = width;
  raster.height = height;
  raster.dpi_x = 160;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) raster.pixels.push_back((x + y) % 3 == 0 ? kInk : kPaper);
  }
  return raster;
}

TEST(PngWriterTest, WritesEveryDotAndTheResolution) {
  test::TempDir dir;
  const Raster raster = Checkerboard(13, 5);  // a width that does not fill its last byte
  WritePng(raster, dir / "page.png");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "page.png").c_str())) << image.message;
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(image.width, 13u);
  EXPECT_EQ(image.height, 5u);
  EXPECT_EQ(pixels, raster.pixels);

  // pHYs: 160 by 180 dots per inch, in dots per metre.
  const std::string bytes = test::ReadFile(dir / "page.png");
  EXPECT_NE(bytes.find(std::string("pHYs\0\0\x18\x9B\0\0\x1B\xAF\x01", 13)), std::string::npos);
}

TEST(PngWriterTest, NamesThePathItCannotWrite) {
  test::TempDir dir;
  try {
    WritePng(Checkerboard(2, 2), dir / "missing/page.png");
    ADD_FAILURE() << "no error";
  } catch (const PreviewError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write " + (dir / "missing/page.png") + ": No such file or directory");
  }
}

}  // namespace
}  // namespace keldo::preview
