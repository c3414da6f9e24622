#include "platform/linux/printer/cups_job_device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <utility>

#include "platform/linux/printer/cups_library.h"

namespace keldo {
namespace {

constexpr int kConnectMilliseconds = 10000;
// A long write goes to the server in parts of this size, with a step boundary between two.
constexpr std::size_t kPartBytes = 64 * 1024;

const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// libcups waits for the server this long at most, where it has no time-out callback.
void LimitWaits(const CupsLibrary& cups, http_t* http, WaitClock::time_point deadline) {
  const double seconds = std::max(MillisecondsLeft(deadline), 1) / 1000.0;
  cups.http_set_timeout(http, seconds, nullptr, nullptr);
}

}  // namespace

CupsJobDevice::CupsJobDevice(StepBoundary& steps)
    : steps_(steps),
      writer_(steps, [this](const iovec* pieces, int count) { return Send(pieces, count); }) {}

CupsJobDevice::~CupsJobDevice() { CloseConnection(); }

const CupsLibrary* CupsJobDevice::LoadLibrary() {
  cups_ = LoadCupsLibrary();
  if (cups_ != nullptr) cups_->set_password_cb2(NoPassword, nullptr);
  return cups_;
}

bool CupsJobDevice::Connect(std::string host, int port, int encryption) {
  host_ = std::move(host);
  port_ = port;
  encryption_ = encryption;
  http_ = cups_->http_connect2(host_.c_str(), port_, nullptr, AF_UNSPEC,
                               static_cast<http_encryption_t>(encryption_), 1, kConnectMilliseconds,
                               nullptr);
  return http_ != nullptr;
}

void CupsJobDevice::CloseConnection() {
  if (http_ != nullptr) cups_->http_close(http_);
  http_ = nullptr;
}

void CupsJobDevice::Fail(PrinterFailure failure) { Fail(failure, {}); }

void CupsJobDevice::Fail(PrinterFailure failure, std::string_view server_reason) {
  CloseConnection();
  job_ = 0;  // a job that failed is the server's to end
  ThrowPrinterFailure(failure, server_reason);
}

ssize_t CupsJobDevice::Send(const iovec* pieces, int) const {
  const std::size_t size = std::min(pieces->iov_len, kPartBytes);
  if (cups_->write_request_data(http_, static_cast<const char*>(pieces->iov_base), size) !=
      HTTP_STATUS_CONTINUE) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

void CupsJobDevice::Transfer(std::span<const std::string_view> pieces) {
  if (writer_.WriteAll(pieces) != 0) WriteFailed();
}

void CupsJobDevice::CloseWithin() {
  if (http_ == nullptr) return;
  const std::string last_bytes = ExtractBuffered();
  const auto deadline = WaitClock::now() + kBoundedWait;
  LimitWaits(*cups_, http_, deadline);
  if (writer_.WriteWithin(last_bytes, deadline)) (void)EndDocument();
  CloseConnection();
}

void CupsJobDevice::CancelJob() {
  if (cups_ != nullptr && job_ != 0) {
    // On a connection of its own, while the document's stays open: a server that saw the document
    // cut short first would abort the job instead.
    const auto deadline = WaitClock::now() + kBoundedWait;
    http_t* http = cups_->http_connect2(host_.c_str(), port_, nullptr, AF_UNSPEC,
                                        static_cast<http_encryption_t>(encryption_), 1,
                                        std::max(MillisecondsLeft(deadline), 1), nullptr);
    if (http != nullptr) {
      LimitWaits(*cups_, http, deadline);
      RequestCancel(http, job_);
      cups_->http_close(http);
    }
    job_ = 0;
  }
  CloseConnection();  // the server drops the document's request
}

}  // namespace keldo
