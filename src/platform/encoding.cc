#include "platform/encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace keldo {
namespace {

bool SameEncoding(std::string a, std::string b) {
  auto canonical = [](std::string s) {
    std::string out;
    for (char c : s) {
      if (c != '-' && c != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (out == "WINDOWS31J" || out == "SJIS" || out == "SHIFTJIS" || out == "MSKANJI") out = "CP932";
    return out;
  };
  return canonical(std::move(a)) == canonical(std::move(b));
}

}  // namespace

EncodingConverter::EncodingConverter(const std::string& to, const std::string& from) {
  if (!SameEncoding(to, from)) descriptor_ = iconv_open(to.c_str(), from.c_str());
}

EncodingConverter::~EncodingConverter() {
  if (descriptor_ != kNone) iconv_close(descriptor_);
}

std::string EncodingConverter::Convert(std::string_view text) {
  if (descriptor_ == kNone) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2 + 8);
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t result = iconv(descriptor_, &in, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // An invalid or unconvertible sequence (EILSEQ), or one cut short at the end (EINVAL):
    // keep its first byte as it is and go on after it.
    out.push_back(*in);
    ++in;
    --in_left;
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  }
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(descriptor_, nullptr, nullptr, &out_ptr, &out_left);
  out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
  return out;
}

std::string Sjis(std::string_view utf8) {
  EncodingConverter converter("CP932", "UTF-8");
  return converter.Convert(utf8);
}

std::string Utf8FromSjis(std::string_view sjis) {
  EncodingConverter converter("UTF-8", "CP932");
  return converter.Convert(sjis);
}

std::string ConsoleEncoding(const char* setting, const char* locale_codeset) {
  if (setting != nullptr && *setting != '\0') return setting;
  if (locale_codeset != nullptr) {
    static constexpr const char* kJapaneseCapable[] = {"UTF-8", "UTF8", "EUC-JP", "EUCJP",
                                                        "SHIFT_JIS", "SJIS", "CP932",
                                                        "WINDOWS-31J", "EUC-JP-MS"};
    for (const char* name : kJapaneseCapable) {
      if (SameEncoding(locale_codeset, name)) return locale_codeset;
    }
  }
  return "UTF-8";
}

}  // namespace keldo
