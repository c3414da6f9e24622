#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/code39_text.h"
#include "preview/page_model.h"

namespace keldo::preview {

struct Options {
  bool decode = false;
  bool pages = true;  // --no-pages: write no page files
  bool help = false;
  bool version = false;
  std::optional<CommandFamily> set;
  Code39Reading code39;  // --check=mod43, --full-ascii
  std::string prefix;
  std::string file = "keldo.prn";
  // --page-length: the form's length in vertical units; the decoded barcodes then say how far
  // their bars stand from the top of their form.
  std::optional<int> page_length;
};

extern const char* const kUsage;

// The command line by getopt_long (args without the program's name). Arguments that cannot be
// used throw PreviewError with the usage text.
Options ParseOptions(const std::vector<std::string>& args);

}  // namespace keldo::preview
