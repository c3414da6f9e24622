#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace keldo {

struct ErrorMessageEntry {
  int number;
  std::string_view text;  // UTF-8 in the source; CP932 in the report
};

// The run-time errors of the system: each number with its message. The named numbers below are
// taken from here, so that none is without its message.
inline constexpr ErrorMessageEntry kErrorMessages[] = {
    {5, "引数が許される範囲ではありません(ERR=5)"},
    {6, "計算結果がオーバーフローしました(ERR=6)"},
    {11, "0 で除算しました(ERR=11)"},
    {14, "文字領域が足りません(ERR=14)"},
    {24, "デバイスから応答がありません(ERR=24)"},
    {25, "デバイスが異常です(ERR=25)"},
    {27, "用紙がありません(ERR=27)"},
    {53, "ファイルが見つかりません(ERR=53)"},
    {57, "I/O デバイス に異常があります(ERR=57)"},
    {62, "ファイルの終わりに達しました(ERR=62)"},
    {64, "ファイル名が不適切です(ERR=64)"},
    {68, "デバイスが準備されていません(ERR=68)"},
    {70, "ファイル･ディスクが書き込み禁止です(ERR=70)"},
    {75, "パス名が不適切です(ERR=75)"},
    {76, "パス名が見つかりません(ERR=76)"},
};

namespace error_table {
// An error number that has its row in kErrorMessages; a number without one does not compile.
consteval int Listed(int number) {
  for (const ErrorMessageEntry& entry : kErrorMessages) {
    if (entry.number == number) return number;
  }
  throw "an error number without its message in kErrorMessages";
}
}  // namespace error_table

// Error numbers met by the system.
namespace error {
inline constexpr int kIllegalArgument = error_table::Listed(5);
inline constexpr int kOverflow = error_table::Listed(6);
inline constexpr int kDivisionByZero = error_table::Listed(11);
inline constexpr int kOutOfStringSpace = error_table::Listed(14);
inline constexpr int kDeviceTimeout = error_table::Listed(24);
inline constexpr int kDeviceFault = error_table::Listed(25);
inline constexpr int kOutOfPaper = error_table::Listed(27);
inline constexpr int kFileNotFound = error_table::Listed(53);
inline constexpr int kDeviceIoError = error_table::Listed(57);
inline constexpr int kInputPastEnd = error_table::Listed(62);
inline constexpr int kBadFileName = error_table::Listed(64);
inline constexpr int kDeviceUnavailable = error_table::Listed(68);
inline constexpr int kPermissionDenied = error_table::Listed(70);
inline constexpr int kPathFileAccessError = error_table::Listed(75);
inline constexpr int kPathNotFound = error_table::Listed(76);
}  // namespace error

// The subsystem that met a failure; it names the module in the error report.
enum class Module : std::uint16_t {
  kRun = 1,
  kSettings = 2,
  kBarcode = 3,
  kPrinter = 4,
  kPlatform = 5,
};

// Every step that can fail, in the order of the table below.
enum class Step {
  kIntegerValue,        // a number beyond 16 bits
  kReadItemEnd,         // nothing left to read where an item should begin
  kItemLength,          // a data-file item over the string limit
  kBarLineLength,       // the encoded barcode, sized before it is copied, over the limit
  kElementLength,       // an element rendered onto a line over the string limit
  kNarrowWidth,         // a negative narrow element width
  kMarginBlanks,        // a negative left margin
  kCheckSetting,        // a KELDO_CHECK that names no check character
  kCode39Setting,       // a KELDO_CODE39 that names no Code 39 set
  kFieldWidth,          // a text field width beyond 16 bits
  kTextLineLength,      // the text line over the string limit
  kEscpSetting,         // a KELDO_ESCP that names no ESC/P set-up
  kRowCount,            // the automatic barcodes per row divides by zero
  kPrinterOpen,         // opening the printer
  kPrinterDestination,  // a KELDO_PRN that names no destination keldo has
  kPrinterWrite,        // writing to it
  kDataDirectory,       // a directory of the data file's name
  kDataFile,            // opening the data file
  kDataRead,            // reading it
  kDataFileName,        // a name that matches two or more entries without case
  kKeptCopy,            // the copy of a print job's standard input kept for its other copies
  kTypedLine,           // a typed line over the string limit
  kPrinterUnknownHost,  // the failures that the system reports other than by errno
  kPrinterConnectTimedOut,
  kPrinterNoSuchDestination,
  kPrinterSchedulerUnreachable,
  kPrinterJobRefused,
  kPrinterConnectionLost,
  kPrinterNoCupsLibrary,  // libcups, loaded for a cups: destination, is not there
  kIppBadAddress,         // an ipp: or ipps: address that names no printer
  kIppNoAnswer,           // the IPP printer does not answer the connection
  kIppNoSuchPrinter,      // no printer at the address's path
  kIppJobRefused,         // the IPP printer refused the job or its document
  kIppJobAborted,         // it aborted the job
  kIppJobCanceled,        // the job was canceled at the printer
  kIppConnectionLost,     // the connection to it broke during the job
  kPortOpen,              // opening the printer interface (a parallel port)
  kPortAccess,            // reading or writing its registers
  kPrinterJobEnd,         // a socket printer's end of the job, after keldo's end of the stream
  kMemory,                // memory (or another resource of the C++ library) that ran out
  kCsvFieldLength,        // a CSV field over the string limit
  kCsvHeaderLength,       // a CSV header row over the string limit
  kCsvHeaderEnd,          // a CSV file that ends where its header row should be
  kCsvSetting,            // a KELDO_CSV_* setting that names no column, switch or count
  kCsvNoSuchColumn,       // a column name that the header does not hold
  kCount,                 // not a step: the number of them, so that the table cannot miss one
};

struct StepAddress {
  Step step;
  Module module;
  std::uint16_t offset;  // the report shows MMMM:OOOO
  bool printer = false;  // a failure of the printer destination, which its detail line names
};

// Where each failing step is reported; no two steps share an address.
inline constexpr StepAddress kStepAddresses[] = {
    {Step::kIntegerValue, Module::kSettings, 0x0110},
    {Step::kReadItemEnd, Module::kSettings, 0x0230},
    {Step::kItemLength, Module::kSettings, 0x0231},
    {Step::kBarLineLength, Module::kBarcode, 0x0301},
    {Step::kElementLength, Module::kBarcode, 0x0304},
    {Step::kNarrowWidth, Module::kBarcode, 0x0302},
    {Step::kMarginBlanks, Module::kBarcode, 0x0303},
    {Step::kCheckSetting, Module::kBarcode, 0x0310},
    {Step::kCode39Setting, Module::kBarcode, 0x0311},
    {Step::kFieldWidth, Module::kPrinter, 0x0410},
    {Step::kTextLineLength, Module::kPrinter, 0x0411},
    {Step::kEscpSetting, Module::kPrinter, 0x0420},
    {Step::kRowCount, Module::kPrinter, 0x0440},
    {Step::kPrinterOpen, Module::kPlatform, 0x0510, true},
    {Step::kPrinterDestination, Module::kPlatform, 0x0511, true},
    {Step::kPrinterWrite, Module::kPlatform, 0x0520, true},
    {Step::kDataDirectory, Module::kPlatform, 0x0530},
    {Step::kDataFile, Module::kPlatform, 0x0531},
    {Step::kDataRead, Module::kPlatform, 0x0532},
    {Step::kDataFileName, Module::kPlatform, 0x0533},
    {Step::kKeptCopy, Module::kPlatform, 0x0534},
    {Step::kTypedLine, Module::kPlatform, 0x0540},
    {Step::kPrinterUnknownHost, Module::kPlatform, 0x0550, true},
    {Step::kPrinterConnectTimedOut, Module::kPlatform, 0x0551, true},
    {Step::kPrinterNoSuchDestination, Module::kPlatform, 0x0552, true},
    {Step::kPrinterSchedulerUnreachable, Module::kPlatform, 0x0553, true},
    {Step::kPrinterJobRefused, Module::kPlatform, 0x0554, true},
    {Step::kPrinterConnectionLost, Module::kPlatform, 0x0555, true},
    {Step::kPrinterNoCupsLibrary, Module::kPlatform, 0x0556, true},
    {Step::kIppBadAddress, Module::kPlatform, 0x0570, true},
    {Step::kIppNoAnswer, Module::kPlatform, 0x0571, true},
    {Step::kIppNoSuchPrinter, Module::kPlatform, 0x0572, true},
    {Step::kIppJobRefused, Module::kPlatform, 0x0573, true},
    {Step::kIppJobAborted, Module::kPlatform, 0x0574, true},
    {Step::kIppJobCanceled, Module::kPlatform, 0x0575, true},
    {Step::kIppConnectionLost, Module::kPlatform, 0x0576, true},
    {Step::kPortOpen, Module::kPlatform, 0x0560, true},
    {Step::kPortAccess, Module::kPlatform, 0x0561, true},
    {Step::kPrinterJobEnd, Module::kPlatform, 0x0521, true},
    {Step::kMemory, Module::kRun, 0x0610},
    {Step::kCsvFieldLength, Module::kSettings, 0x0240},
    {Step::kCsvHeaderLength, Module::kSettings, 0x0241},
    {Step::kCsvHeaderEnd, Module::kSettings, 0x0242},
    {Step::kCsvSetting, Module::kSettings, 0x0243},
    {Step::kCsvNoSuchColumn, Module::kSettings, 0x0244},
};

constexpr const StepAddress& AddressOf(Step step) {
  return kStepAddresses[static_cast<std::size_t>(step)];
}

struct ModuleNameEntry {
  Module module;
  std::string_view name;  // eight characters, as the report shows it after "module="
};

// The name of each module in the error report.
inline constexpr ModuleNameEntry kModuleNames[] = {
    {Module::kRun, "RUNCTRL "},     {Module::kSettings, "SETTINGS"}, {Module::kBarcode, "BARCODE "},
    {Module::kPrinter, "PRINTER "}, {Module::kPlatform, "PLATFORM"},
};

// The module's name in the report; a module without one is shown as the program's.
constexpr std::string_view NameOf(Module module) {
  for (const ModuleNameEntry& entry : kModuleNames) {
    if (entry.module == module) return entry.name;
  }
  return "KELDO   ";
}

struct PrinterFailureRow {
  Step step;
  int number;
  std::string_view reason;  // the detail line's reason
};

// The printer failures that the system reports other than by errno (a host name that does not
// resolve, a connect that runs out of time, what a CUPS scheduler answers): the message and the
// reason of each.
inline constexpr PrinterFailureRow kPrinterFailureRows[] = {
    {Step::kPrinterUnknownHost, error::kDeviceUnavailable, "host not found"},
    {Step::kPrinterConnectTimedOut, error::kDeviceTimeout, "no answer to the connection in time"},
    {Step::kPrinterNoSuchDestination, error::kDeviceUnavailable, "no such CUPS destination"},
    {Step::kPrinterSchedulerUnreachable, error::kDeviceTimeout,
     "the CUPS scheduler does not answer"},
    {Step::kPrinterJobRefused, error::kDeviceIoError, "the CUPS scheduler refused the job"},
    {Step::kPrinterConnectionLost, error::kDeviceFault,
     "the connection to the CUPS scheduler was lost"},
    {Step::kPrinterNoCupsLibrary, error::kDeviceUnavailable,
     "libcups.so.2 cannot be loaded: the package libcups2 is not installed"},
    {Step::kIppBadAddress, error::kDeviceUnavailable,
     "not the address of an IPP printer (ipp://HOST[:PORT]/PATH or ipps://HOST[:PORT]/PATH)"},
    {Step::kIppNoAnswer, error::kDeviceTimeout, "the printer does not answer"},
    {Step::kIppNoSuchPrinter, error::kDeviceUnavailable, "no printer at this address"},
    {Step::kIppJobRefused, error::kDeviceIoError, "the printer refused the job"},
    {Step::kIppJobAborted, error::kDeviceFault, "the printer aborted the job"},
    {Step::kIppJobCanceled, error::kDeviceIoError, "the job was canceled at the printer"},
    {Step::kIppConnectionLost, error::kDeviceFault, "the connection to the printer was lost"},
};

constexpr bool HasPrinterFailureRow(Step step) {
  for (const PrinterFailureRow& row : kPrinterFailureRows) {
    if (row.step == step) return true;
  }
  return false;
}

// The row of a printer failure's step; null for a step that has none.
constexpr const PrinterFailureRow* PrinterFailureRowOf(Step step) {
  for (const PrinterFailureRow& row : kPrinterFailureRows) {
    if (row.step == step) return &row;
  }
  return nullptr;
}

namespace error_table {

constexpr bool StepsInOrder() {
  for (std::size_t i = 0; i < std::size(kStepAddresses); ++i) {
    if (static_cast<std::size_t>(kStepAddresses[i].step) != i) return false;
  }
  return true;
}

constexpr bool AddressesUnique() {
  for (std::size_t i = 0; i < std::size(kStepAddresses); ++i) {
    for (std::size_t j = i + 1; j < std::size(kStepAddresses); ++j) {
      if (kStepAddresses[i].module == kStepAddresses[j].module &&
          kStepAddresses[i].offset == kStepAddresses[j].offset) {
        return false;
      }
    }
  }
  return true;
}

// Each message ends in "(ERR=n)" with its own number, and no number is listed twice.
constexpr bool MessagesMatchNumbers() {
  for (std::size_t i = 0; i < std::size(kErrorMessages); ++i) {
    std::string_view text = kErrorMessages[i].text;
    int number = 0;
    int scale = 1;
    if (!text.ends_with(")")) return false;
    text.remove_suffix(1);
    while (!text.empty() && text.back() >= '0' && text.back() <= '9') {
      number += (text.back() - '0') * scale;
      scale *= 10;
      text.remove_suffix(1);
    }
    if (!text.ends_with("(ERR=") || number != kErrorMessages[i].number) return false;
    for (std::size_t j = i + 1; j < std::size(kErrorMessages); ++j) {
      if (kErrorMessages[j].number == number) return false;
    }
  }
  return true;
}

constexpr bool ModuleNamesFit() {
  for (const ModuleNameEntry& entry : kModuleNames) {
    if (entry.name.size() != 8) return false;
  }
  return NameOf(Module{}).size() == 8;
}

// Each printer failure's row names a printer step and a listed message.
constexpr bool PrinterFailureRowsListed() {
  for (const PrinterFailureRow& row : kPrinterFailureRows) {
    if (!AddressOf(row.step).printer) return false;
    bool listed = false;
    for (const ErrorMessageEntry& entry : kErrorMessages)
      listed = listed || entry.number == row.number;
    if (!listed) return false;
  }
  return true;
}

static_assert(std::size(kStepAddresses) == static_cast<std::size_t>(Step::kCount),
              "kStepAddresses has a row for each step");
static_assert(StepsInOrder(), "kStepAddresses lists the steps in the order of Step");
static_assert(AddressesUnique(), "each failing step has its own report address");
static_assert(MessagesMatchNumbers(), "each message ends in (ERR=n) with its own number");
static_assert(ModuleNamesFit(), "each module name fills the report's eight characters");
static_assert(PrinterFailureRowsListed(), "each printer failure is a printer step with a message");

}  // namespace error_table
}  // namespace keldo
