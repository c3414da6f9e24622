/*
 * Finds the font file of the first family in a list that fontconfig really has. FindFontFile
 * brackets the search with FcInit and FcFini, Choose tries the families in order, and Lookup asks
 * fontconfig for one and checks the answer. The path leaves as a string of its own, so it outlasts
 * the patterns and fontconfig's shutdown.
 */
#include "preview/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

#include "preview/preview_error.h"

namespace keldo::preview {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A pattern may carry several family names; one exact, case-sensitive match is enough.
bool HasFamily(FcPattern* pattern, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (family == reinterpret_cast<const char*>(name)) return true;
  }
  return false;
}

// The file of `family`, or none when fontconfig offers another family for it.
std::optional<FontFile> Lookup(const std::string& family) {
  // Parsed as a pattern, in which '-' begins a size and ':' a property, so a family must contain
  // neither.
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!wanted) throw PreviewError("out of memory for fontconfig");
  // FcFontMatch expects both substitutions to have been made on the pattern.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* file = nullptr;
  if (!found || !HasFamily(found.get(), family) ||
      FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  int index = 0;
  FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(file), index};
}

FontFile Choose(std::span<const FontChoice> choices) {
  std::string packages;
  for (const FontChoice& choice : choices) {
    if (auto file = Lookup(choice.family)) return *file;
    // Used only if every choice fails; a later success discards it.
    packages +=
        std::string(packages.empty() ? "" : " or ") + choice.package + " (" + choice.family + ")";
  }
  throw PreviewError("no font for the text of the pages: install the Debian package " + packages);
}

}  // namespace

FontFile FindFontFile(std::span<const FontChoice> choices) {
  if (!FcInit()) throw PreviewError("fontconfig cannot read its configuration");
  // Only the file's name is kept: fontconfig's caches go again at once, found or not.
  try {
    FontFile file = Choose(choices);
    FcFini();
    return file;
  } catch (...) {
    // Unwinding has already destroyed Lookup's patterns, so none outlives FcFini.
    FcFini();
    throw;
  }
}

}  // namespace keldo::preview
