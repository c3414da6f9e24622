#include "preview/preview_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "preview/barcode_check.h"
#include "preview/font.h"
#include "preview/options.h"
#include "preview/png_writer.h"
#include "preview/preview_error.h"
#include "preview/raster.h"
#include "preview/shown_name.h"
#include "preview/shown_text.h"
#include "preview/stream_input.h"
#include "preview/stream_parser.h"

namespace keldo::preview {
namespace {

// How far into the stream the command set is looked for when none is given: keldo's set-up
// sequence is its first bytes, and a page of ESC/P graphics is well under this.
constexpr std::size_t kCommandSetSearch = 4 << 20;
constexpr std::size_t kFeedPiece = 64 << 10;

// What keldo-preview writes on standard output is its result: a write that fails (a full disk, a
// closed descriptor) ends the run, so that a lost result is never reported as success.
void Flush(std::ostream& out) {
  errno = 0;
  if (out.flush()) return;
  const int error = errno;
  throw PreviewError(std::string("cannot write standard output") +
                     (error != 0 ? std::string(": ") + std::strerror(error) : ""));
}

// What is done with each page as the parser hands it on: drawn, written, read.
class PageHandler {
 public:
  // The font is loaded only when pages are written: the decoders read only the graphics, and
  // --no-pages alone only checks the stream.
  PageHandler(const Options& options, CommandFamily set, ShownNames& names, std::ostream& out,
              std::ostream& err)
      : options_(options),
        set_(set),
        names_(names),
        font_(options.pages ? Font::Load() : nullptr),
        out_(out),
        err_(err),
        decoder_(options.code39) {}

  void operator()(const Page& page) {
    ++number_;
    if (!options_.pages && !options_.decode) return;
    RenderPage(page, set_, font_.get(), raster_);
    if (options_.pages) {
      const std::string path = options_.prefix + "-" + std::to_string(number_) + ".png";
      WritePng(raster_, path);
      out_ << names_.Whole(path) << "\n";
    }
    if (options_.decode) Decode(page);
    Flush(out_);
  }

  int status() const {
    if (disagreed_) return kDecodersDisagree;
    return options_.decode && !any_read_ ? kNoBarcodeRead : kPreviewOk;
  }

 private:
  void Decode(const Page& page) {
    const PageReads reads = decoder_.Read(page, raster_);
    for (const CheckedBarcode& barcode : reads.continued) {
      Warn(barcode) << ": the rest of \"" << Shown(barcode.data())
                    << "\", cut by the page break, read on page " << number_ - 1 << "\n";
    }
    for (const CrowdedReads& crowd : reads.crowded) {
      err_
          << "keldo-preview: warning: page " << number_ << ", barcodes at dots " << crowd.x << "-"
          << crowd.right << ", row " << crowd.y
          << ": without Code 39's quiet zone (ten narrow elements) between them, not counted (read "
             "there:";
      const char* separator = " ";
      for (const std::string& data : crowd.data) {
        err_ << separator << "\"" << Shown(data) << "\"";
        separator = ", ";
      }
      err_ << ")\n";
    }
    for (const CheckedBarcode& barcode : reads.at_carriage_edge) {
      std::ostream& warning =
          Warn(barcode) << ": runs to the carriage's right edge, past which nothing is printed: "
                           "without Code 39's quiet zone on its right, not counted (read there: ";
      if (barcode.read()) {
        warning << "\"" << Shown(barcode.data()) << "\")\n";
      } else {
        warning << "zbar " << Shown(barcode.zbar_fault) << ")\n";
      }
    }
    for (const CheckedBarcode& barcode : reads.barcodes) {
      if (barcode.read()) {
        out_ << number_ << ": " << Shown(barcode.data());
        if (options_.page_length) {
          char inches[32];
          std::snprintf(inches, sizeof inches, "%.3f",
                        static_cast<double>(barcode.y) / kVerticalDpi);
          out_ << " (" << inches << " in from the top of the form)";
        }
        out_ << "\n";
        any_read_ = true;
        // Its line shows nothing after the page number: it is named, so that it is not taken
        // for text lost.
        if (barcode.data().empty()) {
          Warn(barcode) << ": an empty datum (the check character alone)\n";
        }
      }
      if (barcode.agreed()) continue;
      disagreed_ = true;
      Warn(barcode) << ": " << Reading("zbar", barcode.zbar, barcode.zbar_fault) << ", "
                    << Reading("ZXing", barcode.zxing, "") << "\n";
    }
  }
  std::ostream& Warn(const CheckedBarcode& barcode) {
    return err_ << "keldo-preview: warning: page " << number_ << ", barcode at dot " << barcode.x
                << ", row " << barcode.y;
  }
  static std::string Reading(const char* decoder, const std::optional<std::string>& text,
                             const std::string& fault) {
    if (text) return std::string(decoder) + " reads \"" + Shown(*text) + "\"";
    if (!fault.empty()) return std::string(decoder) + " " + Shown(fault);
    return std::string(decoder) + " reads nothing";
  }

  const Options& options_;
  const CommandFamily set_;
  ShownNames& names_;
  std::unique_ptr<Font> font_;
  std::ostream& out_;
  std::ostream& err_;
  Raster raster_;
  PageDecoder decoder_;
  int number_ = 0;
  bool any_read_ = false;
  bool disagreed_ = false;
};

int Preview(const Options& options, ShownNames& names, std::istream& in, std::ostream& out,
            std::ostream& err) {
  StreamInput input(options.file, in);
  std::string bytes;
  bool more = input.ReadBlock(bytes);
  std::optional<CommandFamily> set = options.set ? options.set : FindCommandSet(bytes);
  while (!set && more && bytes.size() < kCommandSetSearch) {
    // Each block once, with the byte before it: a command may be cut between two blocks.
    const std::size_t searched = bytes.size() - 1;
    more = input.ReadBlock(bytes);
    set = FindCommandSet(std::string_view(bytes).substr(searched));
  }
  if (bytes.empty()) {
    err << "keldo-preview: warning: the stream is empty: no page drawn\n";
    Flush(out);
    if (!options.decode) return kPreviewOk;
    err << "keldo-preview: no barcode read\n";
    return kNoBarcodeRead;
  }
  PageHandler handler(options, set.value_or(CommandFamily::kPcpr), names, out, err);
  StreamParser parser(
      set.value_or(CommandFamily::kPcpr), [&handler](const Page& page) { handler(page); },
      [&err](const std::string& warning) { err << "keldo-preview: warning: " << warning << "\n"; },
      options.page_length.value_or(kPageLength));
  // What the search held goes in in pieces, so that the parser never holds a copy of it all,
  // and its memory is given back.
  for (std::size_t at = 0; at < bytes.size(); at += kFeedPiece) {
    parser.Feed(std::string_view(bytes).substr(at, kFeedPiece));
  }
  std::string().swap(bytes);
  while (more) {
    bytes.clear();
    more = input.ReadBlock(bytes);
    parser.Feed(bytes);
  }
  parser.Finish();
  Flush(out);
  if (handler.status() == kNoBarcodeRead) err << "keldo-preview: no barcode read\n";
  return handler.status();
}

}  // namespace

int RunPreview(const std::vector<std::string>& args, const std::string& console_encoding,
               std::istream& in, std::ostream& out, std::ostream& err) {
  ShownNames names(console_encoding);
  try {
    const Options options = ParseOptions(args);
    if (options.help) {
      out << kUsage;
      Flush(out);
      return kPreviewOk;
    }
    if (options.version) {
      out << "keldo-preview " << KELDO_VERSION << "\n";
      Flush(out);
      return kPreviewOk;
    }
    return Preview(options, names, in, out, err);
  } catch (const PreviewError& error) {
    out.flush();
    err << "keldo-preview: " << error.Message([&names](const std::string& name) {
      return names.InMessage(name);
    }) << "\n";
    if (error.show_usage()) err << kUsage;
    return kPreviewFailed;
  } catch (const std::bad_alloc&) {
    out.flush();
    err << "keldo-preview: out of memory\n";
    return kPreviewFailed;
  }
}

}  // namespace keldo::preview
