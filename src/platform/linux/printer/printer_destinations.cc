#include "platform/linux/printer/printer_destinations.h"

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/linux/printer/cups_printer_device.h"
#include "platform/linux/printer/file_printer_device.h"
#include "platform/linux/printer/ipp_printer_device.h"
#include "platform/linux/printer/ppdev_port.h"
#include "platform/linux/printer/socket_printer_device.h"
#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

// The destinations that are not paths.
constexpr std::string_view kCupsPrefix = "cups:";
constexpr std::string_view kSocketPrefix = "socket://";
constexpr std::string_view kPpdevPrefix = "ppdev:";
constexpr std::string_view kStandardOutput = "-";

// "ipp://" or "ipps://", the scheme in any case.
bool IsIppAddress(std::string_view value) {
  const auto starts = [value](std::string_view prefix) {
    if (value.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(value[i])) != prefix[i]) return false;
    }
    return true;
  };
  return starts("ipp://") || starts("ipps://");
}

}  // namespace

bool PrinterOnStandardOutput(const char* setting) {
  return setting != nullptr && std::string_view(setting) == kStandardOutput;
}

std::unique_ptr<PrinterDevice> MakePrinterDevice(const char* setting, bool standard_output_open,
                                                 StepBoundary& steps) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty()) return std::make_unique<FilePrinterDevice>("keldo.prn", steps);
  if (value == kStandardOutput) {
    return std::make_unique<FilePrinterDevice>(STDOUT_FILENO, standard_output_open, steps);
  }
  if (value.starts_with(kCupsPrefix)) {
    return std::make_unique<CupsPrinterDevice>(std::string(value.substr(kCupsPrefix.size())),
                                               steps);
  }
  if (IsIppAddress(value)) return std::make_unique<IppPrinterDevice>(std::string(value), steps);
  if (value.starts_with(kSocketPrefix)) {
    return std::make_unique<SocketPrinterDevice>(std::string(value.substr(kSocketPrefix.size())),
                                                 steps);
  }
  return std::make_unique<FilePrinterDevice>(std::string(value), steps);
}

namespace {

// A KELDO_PORT that names no parallel port: the first access ends the run with error 68.
class UnavailablePort final : public PrinterInterface {
 public:
  std::uint8_t Read(std::uint16_t) override { Fail(); }
  void Write(std::uint16_t, std::uint8_t) override { Fail(); }

 private:
  [[noreturn]] static void Fail() {
    throw RunError(error::kDeviceUnavailable, Step::kPortOpen,
                   "names no parallel port (prn or ppdev:/dev/parportN)");
  }
};

// The printer interface, whose failures name it: the user set it apart from the destination.
class NamedPort final : public PrinterInterface {
 public:
  NamedPort(std::unique_ptr<PrinterInterface> port, std::string name)
      : port_(std::move(port)), name_(std::move(name)) {}
  std::uint8_t Read(std::uint16_t address) override {
    return Concerning([this] { return name_; }, [&] { return port_->Read(address); });
  }
  void Write(std::uint16_t address, std::uint8_t value) override {
    Concerning([this] { return name_; }, [&] { port_->Write(address, value); });
  }

 private:
  std::unique_ptr<PrinterInterface> port_;
  std::string name_;
};

}  // namespace

std::string ShownSetting(std::string_view setting, const std::string& console_encoding) {
  // Bytes that are no text of the console encoding, or text that CP932 cannot show, as escapes.
  EncodingConverter to_sjis("CP932", console_encoding, Unconvertible::kEscape);
  return SafeText(to_sjis.Convert(setting));
}

std::unique_ptr<PrinterInterface> MakePrinterPort(const char* setting,
                                                  const std::string& console_encoding) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty() || value == "prn") return nullptr;
  std::unique_ptr<PrinterInterface> port;
  if (value.starts_with(kPpdevPrefix)) {
    port = std::make_unique<PpdevPort>(std::string(value.substr(kPpdevPrefix.size())));
  } else {
    port = std::make_unique<UnavailablePort>();
  }
  return std::make_unique<NamedPort>(std::move(port),
                                     "KELDO_PORT=" + ShownSetting(value, console_encoding));
}

std::string DestinationName(const char* setting, const std::string& console_encoding) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty()) return "keldo.prn";
  if (value == kStandardOutput) return "standard output";
  return ShownSetting(value, console_encoding);
}

}  // namespace keldo
