#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace keldo::preview {

// Exit status of keldo-preview.
inline constexpr int kPreviewOk = 0;
inline constexpr int kNoBarcodeRead = 1;  // with --decode: no page held a barcode zbar could read
inline constexpr int kPreviewFailed = 2;  // bad arguments, an unreadable stream, a page not written

// keldo-preview [--decode] [--pcpr | --escp] [-o PREFIX] [FILE]: renders the printer byte stream
// in FILE to PREFIX-1.png, PREFIX-2.png... and names each page written on `out`; with --decode
// follows each page's name with a line "PAGE: DATA" for every barcode read on it.
int RunPreview(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace keldo::preview
