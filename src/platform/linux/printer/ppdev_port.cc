#include "platform/linux/printer/ppdev_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/linux/printer/ppdev_registers.h"
#include "platform/linux/printer/printer_errors.h"

namespace keldo {
namespace {

// An ioctl, retried when a signal interrupts it.
template <typename Argument>
int Control(int fd, unsigned long request, Argument* argument) {
  int result;
  do {
    result = ::ioctl(fd, request, argument);
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

PpdevPort::~PpdevPort() {
  if (fd_ < 0) return;
  (void)::ioctl(fd_, PPRELEASE);
  ::close(fd_);
}

void PpdevPort::Claim() {
  int fd;
  do {
    fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowPrinterError(errno, PrinterPhase::kPortOpen);
  // Something that is not a parallel port fails the claim with ENOTTY.
  int forward = 0;
  unsigned char idle = kIdleControl;
  if (::ioctl(fd, PPCLAIM) != 0 || Control(fd, PPDATADIR, &forward) != 0 ||
      Control(fd, PPWCONTROL, &idle) != 0) {
    const int err = errno;
    ::close(fd);
    ThrowPrinterError(err, PrinterPhase::kPortOpen);
  }
  fd_ = fd;
}

std::uint8_t PpdevPort::Read(std::uint16_t port) {
  if (fd_ < 0) Claim();
  if (port != kStatusPort) return 0xFF;  // nothing else is read on this interface
  unsigned char status = 0;
  if (Control(fd_, PPRSTATUS, &status) != 0) ThrowPrinterError(errno, PrinterPhase::kPortAccess);
  return PortBFromStatus(status);
}

void PpdevPort::Write(std::uint16_t port, std::uint8_t value) {
  if (fd_ < 0) Claim();
  unsigned char byte = value;
  unsigned long request = PPWDATA;
  if (port == kControlPort) {
    const std::optional<std::uint8_t> control = ControlFromWord(value);
    if (!control) return;
    byte = *control;
    request = PPWCONTROL;
  } else if (port != kDataPort) {
    return;
  }
  if (Control(fd_, request, &byte) != 0) ThrowPrinterError(errno, PrinterPhase::kPortAccess);
}

}  // namespace keldo
