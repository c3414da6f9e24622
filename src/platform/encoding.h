#pragma once

#include <string>
#include <string_view>

#include "platform/shift_jis.h"

namespace keldo {

// Converts text between two encodings (iconv on Linux). Bytes that are not valid text in the source
// encoding, or that the target cannot show, are copied as they are, so nothing is lost.
class EncodingConverter {
 public:
  EncodingConverter(const std::string& to, const std::string& from);
  ~EncodingConverter();
  EncodingConverter(const EncodingConverter&) = delete;
  EncodingConverter& operator=(const EncodingConverter&) = delete;

  std::string Convert(std::string_view text);
  bool is_identity() const { return descriptor_ == nullptr; }

 private:
  // The converter's descriptor; null when the two encodings are the same.
  void* descriptor_ = nullptr;
};

// The encodings keldo knows by name, for the console and the data file.
enum class EncodingFamily { kUtf8, kCp932, kEucJp, kUnknown };

// Which one a name ("Shift_JIS", "sjis", "EUC-JP", "utf8", ...) names, from the one list of
// encoding names: letters compared without case, "-" and "_" left out. kUnknown for other names.
EncodingFamily FamilyOf(std::string_view name);

// True when two names name the same encoding ("Shift_JIS", "SJIS" and "CP932" are one).
bool SameEncoding(std::string_view a, std::string_view b);

// The system's own texts are written in UTF-8 in the source; inside the program they are CP932.
std::string Sjis(std::string_view utf8);

// CP932 text as UTF-8, for tests and diagnostics.
std::string Utf8FromSjis(std::string_view sjis);

// The console encoding: KELDO_CONSOLE_ENCODING when set to a name the list knows, else UTF-8 for
// an unknown one (the caller warns); unset, the locale's character set when it can show
// Japanese, else UTF-8.
std::string ConsoleEncoding(const char* setting, const char* locale_codeset);

}  // namespace keldo
