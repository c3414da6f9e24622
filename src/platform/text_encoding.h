#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/iconv_handle.h"
#include "platform/shift_jis.h"

namespace keldo {

// What a converter does with bytes that are not valid text in the source encoding, or whose text
// the target cannot show.
enum class Unconvertible {
  kAsIs,    // copied as they are, so nothing is lost (names, typed input)
  kEscape,  // shown as \xNN, so that only text reaches a terminal; a CP932 lead byte and its
            // trail byte are one such sequence
};

// Converts text between two encodings (iconv on Linux).
class EncodingConverter {
 public:
  EncodingConverter(const std::string& to, const std::string& from,
                    Unconvertible unconvertible = Unconvertible::kAsIs);
  ~EncodingConverter();
  EncodingConverter(const EncodingConverter&) = delete;
  EncodingConverter& operator=(const EncodingConverter&) = delete;

  std::string Convert(std::string_view text);
  bool is_identity() const { return !converter_.is_open(); }

 private:
  // The length of the sequence at the start of bytes that did not convert.
  std::size_t UnconvertedLength(std::string_view bytes) const;

  Unconvertible unconvertible_;
  bool from_cp932_ = false;
  // Not open when the two encodings are the same.
  IconvHandle converter_;
};

// True when the converter opens between CP932 and the encoding, both ways: a name in keldo's
// list that the system's converter does not know ("euc_jp") is no encoding keldo can use.
bool ConverterOpens(const std::string& encoding);

// True for an encoding keldo accepts: in its list of names, and one that the converter opens.
bool IsUsableEncoding(std::string_view name);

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

// The console encoding: KELDO_CONSOLE_ENCODING when set to a usable name, else UTF-8 for an
// unknown one (the caller warns); unset, the locale's character set when it can show Japanese,
// else UTF-8.
std::string ConsoleEncoding(const char* setting, const char* locale_codeset);

}  // namespace keldo
