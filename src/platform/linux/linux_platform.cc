/*
 * Chooses the printer device and the parallel port from the text of their settings, and writes
 * converted text to standard error. A prefix selects the kind of destination and the rest of the
 * text is handed to its class; a setting without a known prefix is a file path for the device, but
 * an unavailable port for the port.
 */
#include "platform/linux/linux_platform.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/linux/cups_printer_device.h"
#include "platform/linux/file_printer_device.h"
#include "platform/linux/ppdev_port.h"
#include "platform/linux/printer_errors.h"
#include "platform/linux/socket_printer_device.h"

namespace keldo {
namespace {

// The destinations that are not paths.
constexpr std::string_view kCupsPrefix = "cups:";
constexpr std::string_view kSocketPrefix = "socket://";
constexpr std::string_view kPpdevPrefix = "ppdev:";

}  // namespace

// write may take only a part of the bytes, so done counts what has gone and the loop sends the
// rest. An interrupted call is repeated; after any other failure the remaining text is dropped.
void StandardErrorOutput::Write(std::string_view text) {
  const std::string bytes = converter_.Convert(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A null setting counts as an empty one, and both print to keldo.prn in the current directory. For
// example, "cups:office" gives the CUPS device the name "office", while "out/office" is taken as a
// path.
std::unique_ptr<PrinterDevice> MakePrinterDevice(const char* setting, StepBoundary& steps) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty()) return std::make_unique<FilePrinterDevice>("keldo.prn", steps);
  if (value.starts_with(kCupsPrefix)) {
    return std::make_unique<CupsPrinterDevice>(std::string(value.substr(kCupsPrefix.size())));
  }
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
  std::uint8_t Read(std::uint16_t) override { ThrowPrinterError(ENODEV, PrinterPhase::kOpen); }
  void Write(std::uint16_t, std::uint8_t) override {
    ThrowPrinterError(ENODEV, PrinterPhase::kOpen);
  }
};

}  // namespace

// Returns null when the setting is unset, empty or "prn", so the caller must expect to have no
// port. Any other text without the ppdev prefix gives a port that fails when it is used, not here.
std::unique_ptr<PrinterInterface> MakePrinterPort(const char* setting) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty() || value == "prn") return nullptr;
  if (value.starts_with(kPpdevPrefix)) {
    return std::make_unique<PpdevPort>(std::string(value.substr(kPpdevPrefix.size())));
  }
  return std::make_unique<UnavailablePort>();
}

}  // namespace keldo
