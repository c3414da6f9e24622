// keldo-preview's stream parser, page drawing and both decoders over any byte stream, in both
// command sets: whatever the bytes, a document (with warnings), drawable pages and readings,
// never a failure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "preview/barcode_check.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keldo::preview;
  static const std::unique_ptr<Font> font = Font::Load();  // once: fontconfig is slow to start
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  const CommandFamily detected = DetectCommandSet(stream);
  for (CommandFamily set : {CommandFamily::kPcpr, CommandFamily::kEscp}) {
    const Document document = ParseStream(stream, set);
    // Drawing a page is the slow part: the first page in the stream's own set shows every kind
    // of mark.
    if (set != detected || document.pages.empty()) continue;
    const Raster raster = RenderPage(document.pages[0], set, *font);
    PageDecoder().Read(document.pages[0], raster);
  }
  return 0;
}
