#include "preview/options.h"

#include <getopt.h>

#include <cstddef>

#include "preview/preview_error.h"

namespace keldo::preview {

const char* const kUsage =
    "usage: keldo-preview [--decode] [--no-pages] [--check=mod43] [--full-ascii]\n"
    "                     [--pcpr | --escp] [--page-length=INCHES] [-o PREFIX] [FILE]\n"
    "Renders a printer byte stream of keldo (NEC PC-PR or Epson ESC/P) as printed pages,\n"
    "PREFIX-1.png, PREFIX-2.png..., and prints the name of each page written.\n"
    "  FILE              the stream; keldo.prn unless given, - for standard input\n"
    "  -o, --output=PREFIX  the pages' names; FILE's base name without its extension,\n"
    "                    in the current directory, unless given\n"
    "  --decode          read the barcodes on each page with zbar and ZXing and print\n"
    "                    \"PAGE: DATA\" for each; exit status 1 when none is read, 3 when\n"
    "                    the two decoders disagree\n"
    "  --check=mod43     the last data symbol is the modulo-43 check character: verify\n"
    "                    it and print the data without it\n"
    "  --full-ascii      print full-ASCII pairs (+A, /D, %U...) as the bytes they stand for\n"
    "  --no-pages        write no page files (with --decode: only read the barcodes)\n"
    "  --pcpr, --escp    the command set; read from the stream's set-up sequence unless given\n"
    "  --page-length=INCHES  the form from fold to fold (11 unless given, 1 to 22); with\n"
    "                    --decode each barcode's line says how far below the top of its\n"
    "                    form its bars begin\n"
    "  -h, --help        this text\n"
    "  --version         the version\n";

namespace {

enum LongOnly {
  kPcpr = 256,
  kEscp,
  kDecode,
  kNoPages,
  kVersion,
  kCheck,
  kFullAscii,
  kPageLengthOption
};

constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"pcpr", no_argument, nullptr, kPcpr},
    {"escp", no_argument, nullptr, kEscp},
    {"decode", no_argument, nullptr, kDecode},
    {"no-pages", no_argument, nullptr, kNoPages},
    {"check", required_argument, nullptr, kCheck},
    {"full-ascii", no_argument, nullptr, kFullAscii},
    {"page-length", required_argument, nullptr, kPageLengthOption},
    {nullptr, 0, nullptr, 0},
};

[[noreturn]] void Refuse(const std::string& message) {
  throw PreviewError(message, PreviewError::Usage::kShow);
}
// A message that names an argument as it was given.
[[noreturn]] void Refuse(const std::string& before, const std::string& argument,
                         const std::string& after = "") {
  throw PreviewError(before, argument, after, PreviewError::Usage::kShow);
}

// The prefix that FILE gives: its base name without the extension, so that the pages go to the
// current directory (a FILE in /dev or a read-only directory is read, not written beside).
std::string PrefixOf(const std::string& file) {
  if (file == "-") return "keldo";
  const std::string base = file.substr(file.rfind('/') + 1);
  const std::size_t dot = base.rfind('.');
  return dot != std::string::npos && dot != 0 ? base.substr(0, dot) : base;
}

// A stream is in one command set: the two options together ask for what cannot be.
void SetCommandSet(Options& options, CommandFamily set) {
  if (options.set && *options.set != set) Refuse("--pcpr and --escp cannot both be given");
  options.set = set;
}

// INCHES as whole inches and up to three decimals, in vertical units (rounded to the nearest);
// nothing when it is no such number or outside the lengths taken.
std::optional<int> PageLengthOf(const std::string& inches) {
  long thousandths = 0;
  int decimals = -1;  // -1: before the point
  for (const char c : inches) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (c >= '0' && c <= '9' && decimals < 3 && thousandths < 1'000'000) {
      thousandths = thousandths * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else {
      return std::nullopt;
    }
  }
  if (inches.empty() || inches == ".") return std::nullopt;
  for (int i = decimals < 0 ? 0 : decimals; i < 3; ++i) thousandths *= 10;
  const long units = (thousandths * kUnitsPerInchY + 500) / 1000;
  if (units < kShortestPage || units > kLongestPage) return std::nullopt;
  return static_cast<int>(units);
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  std::vector<std::string> words = args;
  words.insert(words.begin(), "keldo-preview");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  Options options;
  opterr = 0;  // the messages are ours, in keldo-preview's words
  optind = 0;  // a full restart of getopt's scan
  int long_index = -1;
  for (int c; (c = getopt_long(argc, argv.data(), ":ho:", kLongOptions, &long_index)) != -1;
       long_index = -1) {
    // The word just read: the option itself, or the value that followed it.
    const std::string word = argv[optind - 1];
    switch (c) {
      case 'h': options.help = true; break;
      case kVersion: options.version = true; break;
      case 'o':
        if (*optarg == '\0')
          Refuse(std::string(long_index >= 0 ? "--output" : "-o") + " needs a PREFIX");
        options.prefix = optarg;
        break;
      case kPcpr: SetCommandSet(options, CommandFamily::kPcpr); break;
      case kEscp: SetCommandSet(options, CommandFamily::kEscp); break;
      case kDecode: options.decode = true; break;
      case kNoPages: options.pages = false; break;
      case kCheck:
        if (*optarg == '\0') Refuse("--check needs a check character: mod43");
        if (std::string(optarg) != "mod43")
          Refuse("unknown --check value ", optarg, ": mod43 is the one known");
        options.code39.mod43_check = true;
        break;
      case kFullAscii: options.code39.full_ascii = true; break;
      case kPageLengthOption:
        options.page_length = PageLengthOf(optarg);
        if (!options.page_length) {
          Refuse("--page-length=" + std::string(optarg) +
                 ": not a length in inches from 1 to 22 (such as 11 or 12)");
        }
        break;
      case ':':
        if (optopt == kCheck) Refuse("--check needs a check character: mod43");
        if (optopt == kPageLengthOption) Refuse("--page-length needs INCHES");
        Refuse(std::string(word.rfind("--", 0) == 0 ? "--output" : "-o") + " needs a PREFIX");
      default:  // '?': an option getopt_long does not know, or one that takes no value
        Refuse("unknown option ", optopt != 0 && word.rfind("--", 0) != 0
                                      ? std::string("-") + static_cast<char>(optopt)
                                      : word);
    }
  }
  if (optind < argc) options.file = argv[optind++];
  if (optind < argc) Refuse("only one FILE may be given, not also ", argv[optind]);
  if (options.prefix.empty()) options.prefix = PrefixOf(options.file);
  return options;
}

}  // namespace keldo::preview
