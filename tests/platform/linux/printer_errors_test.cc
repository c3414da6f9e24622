#include "platform/linux/printer_errors.h"

#include <gtest/gtest.h>
#include <linux/lp.h>

#include <cerrno>

namespace keldo {
namespace {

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
  EXPECT_EQ(PrinterErrorNumber(EIO, PrinterPhase::kWrite, LP_PSELECD | LP_POUTPA), 27);
}

}  // namespace
}  // namespace keldo
