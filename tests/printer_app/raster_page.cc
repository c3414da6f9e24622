// Writes one small white page of PWG raster (the format IPP Everywhere clients send) to standard
// output, for the printer application's tests of refused formats.
#include <cups/raster.h>
#include <unistd.h>

#include <vector>

int main() {
  cups_raster_t* raster = cupsRasterOpen(STDOUT_FILENO, CUPS_RASTER_WRITE_PWG);
  cups_page_header2_t header;
  pwg_media_t* media = pwgMediaForPWG("na_letter_8.5x11in");
  if (raster == nullptr || media == nullptr ||
      !cupsRasterInitPWGHeader(&header, media, "black_1", 72, 72, "one-sided", nullptr)) {
    return 1;
  }
  if (!cupsRasterWriteHeader2(raster, &header)) return 1;
  std::vector<unsigned char> line(header.cupsBytesPerLine, 0);
  for (unsigned y = 0; y < header.cupsHeight; ++y) {
    cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine);
  }
  cupsRasterClose(raster);
  return 0;
}
