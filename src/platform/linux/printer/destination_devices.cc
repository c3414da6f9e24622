// The devices and ports of the destinations that printer_destinations.h names.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/printer/cups_printer_device.h"
#include "platform/linux/printer/file_printer_device.h"
#include "platform/linux/printer/ipp_printer_device.h"
#include "platform/linux/printer/ppdev_port.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/linux/printer/socket_address.h"
#include "platform/linux/printer/socket_printer_device.h"
#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"

namespace keldo {
namespace {

constexpr std::string_view kPpdevPrefix = "ppdev:";

// A KELDO_PRN that names no destination keldo has: its open ends the run with error 68, so that
// nothing is created, and only where a printer would have been opened.
class NoDestinationDevice final : public PrinterDevice {
 public:
  // The reason is kept until Open, so that making the device for a bad setting raises no error by
  // itself.
  explicit NoDestinationDevice(std::string reason) : reason_(std::move(reason)) {}
  void Open() override {
    throw RunError(error::kDeviceUnavailable, Step::kPrinterDestination, reason_);
  }
  // Open throws, so no output is ever accepted here; the remaining calls have nothing to do.
  void Write(std::span<const std::string_view>, Push) override {}
  void Flush() override {}
  void CloseWithin() override {}

 private:
  std::string reason_;
};

// A path that reads like a printer (lp0, prn): the device as it is, and a word when its open
// made a new regular file, since the user most likely meant a printer.
class NewFileWatch final : public PrinterDevice {
 public:
  NewFileWatch(std::string path, std::unique_ptr<PrinterDevice> device,
               std::function<void()> on_new_file)
      : path_(std::move(path)), device_(std::move(device)), on_new_file_(std::move(on_new_file)) {}
  void Open() override {
    struct stat before {};
    // Looked at before the open, which may create the file. lstat also finds a dangling link, so a
    // file made through one is not reported as new.
    const bool existed = ::lstat(path_.c_str(), &before) == 0;
    device_->Open();
    struct stat after {};
    // Reached only when the open did not throw. stat follows links here, and a device node or a
    // pipe brings no word, only a regular file.
    if (!existed && ::stat(path_.c_str(), &after) == 0 && S_ISREG(after.st_mode)) on_new_file_();
  }
  void Write(std::span<const std::string_view> pieces, Push push) override {
    device_->Write(pieces, push);
  }
  void Flush() override { device_->Flush(); }
  void Finish() override { device_->Finish(); }
  void CloseWithin() override { device_->CloseWithin(); }

 private:
  std::string path_;
  std::unique_ptr<PrinterDevice> device_;
  std::function<void()> on_new_file_;
};

// A KELDO_PORT that names no parallel port: the first access ends the run with error 68.
class UnavailablePort final : public PrinterInterface {
 public:
  // Fail does not return, so no value has to be made up for the read.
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
    // Both accesses run inside Concerning with the setting's name, so that a failure in the
    // wrapped port is told together with KELDO_PORT and its value.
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

// Picks the device by the kind of the parsed destination. Nothing is opened by this function
// itself; a destination that could not be parsed also gets a device, which fails at its Open.
std::unique_ptr<PrinterDevice> MakePrinterDevice(const PrinterDestination& destination,
                                                 bool standard_output_open, StepBoundary& steps,
                                                 std::function<void()> on_new_file) {
  switch (destination.kind) {
    case DestinationKind::kFile: {
      auto device = std::make_unique<FilePrinterDevice>(destination.path, steps);
      // The watch is added only when the name looks like a device and there is someone to tell; a
      // plain file name gets the bare device.
      if (!destination.device_like_name || !on_new_file) return device;
      return std::make_unique<NewFileWatch>(destination.path, std::move(device),
                                            std::move(on_new_file));
    }
    case DestinationKind::kStandardOutput:
      return std::make_unique<FilePrinterDevice>(STDOUT_FILENO, standard_output_open, steps);
    case DestinationKind::kCups:
      // For this kind the path holds the queue's name, and an empty one stands for the default
      // destination.
      return std::make_unique<CupsPrinterDevice>(destination.path, steps);
    case DestinationKind::kSocket:
      return std::make_unique<SocketPrinterDevice>(
          AuthorityOf({destination.host, destination.port, destination.numeric_host}), steps);
    case DestinationKind::kIpp: return std::make_unique<IppPrinterDevice>(destination.uri, steps);
    // Leaves the switch for the device that reports destination.error when it is opened.
    case DestinationKind::kNone: break;
  }
  return std::make_unique<NoDestinationDevice>(destination.error);
}

// An unset setting is parsed like an empty one. No callback is passed on from here.
std::unique_ptr<PrinterDevice> MakePrinterDevice(const char* setting, bool standard_output_open,
                                                 StepBoundary& steps) {
  return MakePrinterDevice(ParseDestination(setting != nullptr ? setting : ""),
                           standard_output_open, steps);
}

std::string ShownSetting(std::string_view setting, const std::string& console_encoding) {
  // Bytes that are no text of the console encoding, or text that CP932 cannot show, as escapes.
  EncodingConverter to_sjis("CP932", console_encoding, Unconvertible::kEscape);
  // Two steps: the conversion to CP932 escapes what has no form there, then SafeText goes over the
  // converted text.
  return SafeText(to_sjis.Convert(setting));
}

bool PrinterOnStandardOutput(const char* setting) {
  return setting != nullptr && std::string_view(setting) == "-";
}

// Gives one line for each warning of the parsed destination, in their order, and an empty list
// when there are none. The setting and the option are converted for display; the reason is added
// as it stands.
std::vector<std::string> DestinationWarnings(const PrinterDestination& destination,
                                             std::string_view setting,
                                             const std::string& console_encoding) {
  std::vector<std::string> warnings;
  for (const DestinationWarning& warning : destination.warnings) {
    warnings.push_back("KELDO_PRN=" + ShownSetting(setting, console_encoding) + ": the option " +
                       ShownSetting(warning.subject, console_encoding) +
                       " does not apply: " + warning.reason);
  }
  return warnings;
}

// The setting is shown twice, once as the value given and once as the name of the file it made.
std::string NewFileWarning(std::string_view setting, const std::string& console_encoding) {
  const std::string name = ShownSetting(setting, console_encoding);
  return "KELDO_PRN=" + name + " made the new file " + name +
         " in the current directory; a printer is a device (/dev/usb/lp0), cups:QUEUE or "
         "socket://HOST[:PORT]";
}

// Null means that the setting asks for no port of its own: it is unset, empty or "prn". Any other
// value gives a port, even one that names nothing usable, whose error then comes at the first
// access.
std::unique_ptr<PrinterInterface> MakePrinterPort(const char* setting,
                                                  const std::string& console_encoding) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty() || value == "prn") return nullptr;
  std::unique_ptr<PrinterInterface> port;
  if (value.starts_with(kPpdevPrefix)) {
    // What follows the prefix is the device path: "ppdev:/dev/parport0" gives "/dev/parport0".
    port = std::make_unique<PpdevPort>(std::string(value.substr(kPpdevPrefix.size())));
  } else {
    port = std::make_unique<UnavailablePort>();
  }
  return std::make_unique<NamedPort>(std::move(port),
                                     "KELDO_PORT=" + ShownSetting(value, console_encoding));
}

std::string WithoutPassword(std::string_view setting) {
  const std::size_t start = setting.find("://");
  if (start == std::string_view::npos) return std::string(setting);
  const std::size_t authority = start + 3;
  const std::size_t end = std::min(setting.find_first_of("/?#", authority), setting.size());
  // The last @ of the authority ends the user part, so a password that itself holds an @ is
  // replaced whole: "me:a@b@host" becomes "me:***@host".
  const std::size_t at = setting.rfind('@', end);
  if (at == std::string_view::npos || at < authority) return std::string(setting);
  const std::size_t colon = setting.find(':', authority);
  if (colon == std::string_view::npos || colon > at) return std::string(setting);
  return std::string(setting.substr(0, colon + 1)) + "***" + std::string(setting.substr(at));
}

std::string DestinationName(const char* setting, const std::string& console_encoding) {
  const std::string_view value = setting != nullptr ? setting : "";
  // Unset and empty both show the name keldo.prn.
  if (value.empty()) return "keldo.prn";
  if (value == "-") return "standard output";
  // The password is taken out of the setting's own bytes first, before conversion and escapes can
  // change the characters the search relies on.
  return ShownSetting(WithoutPassword(value), console_encoding);
}

}  // namespace keldo
