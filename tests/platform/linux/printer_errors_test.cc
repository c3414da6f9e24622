/*
 * Checks the translation of printer trouble into message numbers. An errno passes through
 * PrinterErrorNumber together with the phase it arose in, and for EIO also with the lp status
 * bits; a failure that has no errno passes through PrinterFailureNumber, and ThrowPrinterFailure
 * must raise a RunError with that same number. The tests work on plain tables of values, so they
 * need no printer, port or scheduler.
 */
#include "platform/linux/printer_errors.h"

#include <gtest/gtest.h>
#include <linux/lp.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/run_error.h"

namespace keldo {
namespace {

// The phase decides as much as the errno does: ENODEV is 68 while opening but 25 while writing,
// and ENOENT is 68 on open but 57 on write.
TEST(PrinterErrorsTest, WhatTheSystemReportsBecomesAPrinterMessage) {
  struct Case {
    int err;
    PrinterPhase phase;
    int number;
  };
  constexpr auto kOpen = PrinterPhase::kOpen;
  constexpr auto kWrite = PrinterPhase::kWrite;
  constexpr auto kPortOpen = PrinterPhase::kPortOpen;
  constexpr auto kPortAccess = PrinterPhase::kPortAccess;
  const Case cases[] = {
      {ENOSPC, kWrite, 27},
      {EDQUOT, kWrite, 27},
      {EFBIG, kWrite, 27},
      {EIO, kWrite, 25},
      {EPIPE, kWrite, 25},
      {ECONNRESET, kWrite, 25},
      {ENODEV, kWrite, 25},
      {EAGAIN, kWrite, 24},
      {ETIMEDOUT, kWrite, 24},
      {ECONNREFUSED, kOpen, 24},
      {EHOSTUNREACH, kOpen, 24},
      {ENETUNREACH, kOpen, 24},
      {ENOENT, kOpen, 68},
      {ENXIO, kOpen, 68},
      {ENODEV, kOpen, 68},
      {EISDIR, kOpen, 68},
      {ENOTDIR, kOpen, 68},
      {ELOOP, kOpen, 68},
      {ENAMETOOLONG, kOpen, 68},
      {EACCES, kOpen, 70},
      {EPERM, kOpen, 70},
      {EROFS, kOpen, 70},
      {ETXTBSY, kOpen, 70},
      {EBUSY, kOpen, 70},
      {EACCES, kWrite, 70},
      {EINVAL, kWrite, 57},
      {EMFILE, kOpen, 57},
      {ENOENT, kWrite, 57},
      // The printer interface: its open as the destination's, its register access as a write.
      {ENODEV, kPortOpen, 68},
      {ENOTTY, kPortOpen, 68},
      {EACCES, kPortOpen, 70},
      {ENODEV, kPortAccess, 25},
      {ENOTTY, kPortAccess, 57},
      {EIO, kPortAccess, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterErrorNumber(c.err, c.phase), c.number)
        << "errno " << c.err << " in phase " << static_cast<int>(c.phase);
  }
}

TEST(PrinterErrorsTest, TheLpStatusRefinesAnIoError) {
  EXPECT_EQ(PrinterErrorNumber(EIO, PrinterPhase::kWrite, LP_PSELECD), 25);  // on line: a fault
  EXPECT_EQ(PrinterErrorNumber(EIO, PrinterPhase::kWrite, 0), 24);           // off line
  // Paper out wins over on line: with both bits set the number is 27, as for ENOSPC, and not the
  // 25 of the select bit alone.
  EXPECT_EQ(PrinterErrorNumber(EIO, PrinterPhase::kWrite, LP_PSELECD | LP_POUTPA), 27);
}

// Each failure has its own address, which the thrown error carries as its offset, so two failures
// that share a number, such as 68 for an unknown host and for a missing destination, can still be
// told apart.
TEST(PrinterErrorsTest, AFailureWithoutErrnoIsReportedAtItsStepWithItsReason) {
  struct Case {
    PrinterFailure failure;
    int number;
    std::uint16_t address;
    std::string reason;
  };
  const Case cases[] = {
      {PrinterFailure::kUnknownHost, 68, 0x0550, "host not found"},
      {PrinterFailure::kConnectTimedOut, 24, 0x0551, "no answer to the connection in time"},
      {PrinterFailure::kNoSuchDestination, 68, 0x0552, "no such CUPS destination"},
      {PrinterFailure::kSchedulerUnreachable, 24, 0x0553, "the CUPS scheduler does not answer"},
      {PrinterFailure::kJobRefused, 57, 0x0554, "the CUPS scheduler refused the job"},
      {PrinterFailure::kConnectionLost, 25, 0x0555,
       "the connection to the CUPS scheduler was lost"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterFailureNumber(c.failure), c.number) << c.reason;
    try {
      ThrowPrinterFailure(c.failure);
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), c.number) << c.reason;
      EXPECT_EQ(failure.module(), Module::kPlatform) << c.reason;
      EXPECT_EQ(failure.offset(), c.address) << c.reason;
      EXPECT_EQ(failure.detail(), c.reason);
      // Skips the ADD_FAILURE below, which is reached only when ThrowPrinterFailure returns
      // without throwing.
      continue;
    }
    ADD_FAILURE() << "no run error for " << c.reason;
  }
}

}  // namespace
}  // namespace keldo
