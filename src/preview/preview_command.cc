#include "preview/preview_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "preview/barcode_reader.h"
#include "preview/c_file.h"
#include "preview/png_writer.h"
#include "preview/raster.h"
#include "preview/stream_parser.h"

namespace keldo::preview {
namespace {

constexpr const char* kUsage =
    "usage: keldo-preview [--decode] [--pcpr | --escp] [-o PREFIX] [FILE]\n"
    "Renders a printer byte stream of keldo (NEC PC-PR or Epson ESC/P) as printed pages,\n"
    "PREFIX-1.png, PREFIX-2.png..., and prints the name of each page written.\n"
    "  FILE       the stream; keldo.prn unless given, - for standard input\n"
    "  -o PREFIX  the pages' names; FILE without its extension unless given\n"
    "  --decode   read the barcodes on each page with zbar and print \"PAGE: DATA\" for each;\n"
    "             the exit status is 1 when none is read\n"
    "  --pcpr, --escp  the command set; read from the stream's set-up sequence unless given\n";

struct Options {
  bool decode = false;
  bool help = false;
  std::optional<CommandSet> set;
  std::string prefix;
  std::string file = "keldo.prn";
};

// Returns an error text for arguments that cannot be used, empty when they can.
std::string ParseOptions(const std::vector<std::string>& args, Options& options) {
  bool file_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--decode") {
      options.decode = true;
    } else if (arg == "--pcpr" || arg == "--escp") {
      options.set = arg == "--pcpr" ? CommandSet::kPcpr : CommandSet::kEscp;
    } else if (arg == "-o") {
      if (++i == args.size() || args[i].empty()) return "-o needs a PREFIX";
      options.prefix = args[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg;
    } else if (file_given) {
      return "only one FILE may be given, not also " + arg;
    } else {
      options.file = arg;
      file_given = true;
    }
  }
  if (options.prefix.empty()) {
    const std::size_t slash = options.file.rfind('/');
    const std::size_t dot = options.file.rfind('.');
    const bool has_extension =
        dot != std::string::npos && dot != 0 && (slash == std::string::npos || dot > slash + 1);
    options.prefix = options.file == "-" ? "keldo"
                     : has_extension     ? options.file.substr(0, dot)
                                         : options.file;
  }
  return "";
}

// The whole stream, or an error text in `error`.
std::string ReadStream(const std::string& file, std::istream& in, std::string& error) {
  if (file == "-") {
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) error = "cannot read standard input";
    return bytes;
  }
  CFile stream(std::fopen(file.c_str(), "rb"));
  std::string bytes;
  if (stream) {
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, stream.get())) > 0) bytes.append(block, got);
    if (!std::ferror(stream.get())) return bytes;
  }
  error = "cannot read " + file + ": " + std::strerror(errno);
  return bytes;
}

}  // namespace

int RunPreview(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  Options options;
  if (const std::string error = ParseOptions(args, options); !error.empty()) {
    err << "keldo-preview: " << error << "\n" << kUsage;
    return kPreviewFailed;
  }
  if (options.help) {
    out << kUsage;
    return kPreviewOk;
  }
  std::string error;
  const std::string stream = ReadStream(options.file, in, error);
  if (!error.empty()) {
    err << "keldo-preview: " << error << "\n";
    return kPreviewFailed;
  }

  const Document document = ParseStream(stream, options.set.value_or(DetectCommandSet(stream)));
  for (const std::string& warning : document.warnings) {
    err << "keldo-preview: warning: " << warning << "\n";
  }
  bool any_read = false;
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    const Raster raster = RenderPage(document.pages[i], document.set);
    const std::string path = options.prefix + "-" + std::to_string(i + 1) + ".png";
    if (const std::string failure = WritePng(raster, path); !failure.empty()) {
      err << "keldo-preview: cannot write " << failure << "\n";
      return kPreviewFailed;
    }
    out << path << "\n";
    if (!options.decode) continue;
    for (const ReadBarcode& barcode : ReadBarcodes(raster)) {
      out << i + 1 << ": " << barcode.data << "\n";
      any_read = true;
    }
  }
  if (options.decode && !any_read) {
    err << "keldo-preview: no barcode read\n";
    return kNoBarcodeRead;
  }
  return kPreviewOk;
}

}  // namespace keldo::preview
