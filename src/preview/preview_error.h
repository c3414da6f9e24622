#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace keldo::preview {

// Exit status of keldo-preview.
inline constexpr int kPreviewOk = 0;
inline constexpr int kNoBarcodeRead = 1;  // with --decode: no page held a barcode either read
inline constexpr int kPreviewFailed = 2;  // bad arguments, an unreadable stream, a page not written
inline constexpr int kDecodersDisagree = 3;  // a barcode only one decoder read, or read otherwise

// The one way a failure ends keldo-preview: thrown where it is found, with the message for
// standard error, and caught once in RunPreview, which prints it and exits with kPreviewFailed.
// A message that names a file or an argument keeps the name apart, so that it is shown safely
// where the message is printed.
class PreviewError : public std::runtime_error {
 public:
  enum class Usage { kOmit, kShow };  // whether the usage text follows the message
  explicit PreviewError(const std::string& message, Usage usage = Usage::kOmit)
      : std::runtime_error(message), before_(message), usage_(usage) {}
  // "BEFORE NAME AFTER": "cannot read " + file + ": " + reason.
  PreviewError(const std::string& before, const std::string& name, const std::string& after,
               Usage usage = Usage::kOmit)
      : std::runtime_error(before + name + after),
        before_(before),
        name_(name),
        after_(after),
        usage_(usage) {}
  bool show_usage() const { return usage_ == Usage::kShow; }

  // The message with its name as `shown` shows it.
  template <typename ShowName>
  std::string Message(ShowName&& shown) const {
    return name_ ? before_ + shown(*name_) + after_ : before_;
  }

 private:
  std::string before_;
  std::optional<std::string> name_;
  std::string after_;
  Usage usage_;
};

}  // namespace keldo::preview
