#pragma once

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
class PreviewError : public std::runtime_error {
 public:
  enum class Usage { kOmit, kShow };  // whether the usage text follows the message
  explicit PreviewError(const std::string& message, Usage usage = Usage::kOmit)
      : std::runtime_error(message), usage_(usage) {}
  bool show_usage() const { return usage_ == Usage::kShow; }

 private:
  Usage usage_;
};

}  // namespace keldo::preview
