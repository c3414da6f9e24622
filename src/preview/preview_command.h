#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace keldo::preview {

// keldo-preview [--decode] [--no-pages] [--pcpr | --escp] [-o PREFIX] [FILE]: renders the printer
// byte stream in FILE to PREFIX-1.png, PREFIX-2.png... page by page as it is read, and names each
// page written on `out`; with --decode follows each page's name with a line "PAGE: DATA" for
// every barcode read on it. Names are shown in `console_encoding`. Returns the exit status.
int RunPreview(const std::vector<std::string>& args, const std::string& console_encoding,
               std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace keldo::preview
