#include "preview/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "preview/preview_error.h"

namespace keldo::preview {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool HasFamily(FcPattern* pattern, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (family == reinterpret_cast<const char*>(name)) return true;
  }
  return false;
}

std::string Lookup(const std::string& family, const std::string& package) {
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!wanted) throw PreviewError("out of memory for fontconfig");
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* file = nullptr;
  if (!found || !HasFamily(found.get(), family) ||
      FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
    throw PreviewError("the font " + family + " is not installed (Debian package " + package +
                       "): it draws the text of the pages");
  }
  return reinterpret_cast<const char*>(file);
}

}  // namespace

std::string FindFontFile(const std::string& family, const std::string& package) {
  if (!FcInit()) throw PreviewError("fontconfig cannot read its configuration");
  // Only the file's name is kept: fontconfig's caches go again at once, found or not.
  try {
    std::string file = Lookup(family, package);
    FcFini();
    return file;
  } catch (...) {
    FcFini();
    throw;
  }
}

}  // namespace keldo::preview
