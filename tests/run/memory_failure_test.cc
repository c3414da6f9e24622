/*
 * Checks how a run ends when memory runs out: first the turning of a caught standard exception
 * into a RunError, then a whole run in which a keyboard wait throws.
 */
#include "run/memory_failure.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"
#include "support/run_harness.h"

namespace keldo {
namespace {

TEST(MemoryFailureTest, ALibraryFailureIsError14NamingWhatTheLibrarySaid) {
  struct Case {
    std::exception_ptr thrown;
    std::string detail;
  };
  // Number and step are the same for all four; only the words before the parentheses set bad_alloc
  // and its derived type apart.
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "out of memory (std::bad_alloc)"},
      {std::make_exception_ptr(std::bad_array_new_length()),
       "out of memory (std::bad_array_new_length)"},
      {std::make_exception_ptr(std::length_error("basic_string::_M_create")),
       "out of string space (basic_string::_M_create)"},
      // Control bytes in what a library says are shown, not sent to the terminal.
      {std::make_exception_ptr(std::runtime_error("bad\x1B[2J")),
       "out of string space (bad\\x1B[2J)"},
  };
  for (const Case& c : cases) {
    try {
      // Rethrowing keeps the dynamic type, so bad_array_new_length arrives with its own what()
      // text.
      std::rethrow_exception(c.thrown);
    } catch (const std::exception& e) {
      const RunError failure = MemoryFailure(e);
      EXPECT_EQ(failure.number(), error::kOutOfStringSpace);
      EXPECT_EQ(failure.failing_step(), Step::kMemory);
      EXPECT_EQ(failure.detail(), c.detail);
    }
  }
}

TEST(MemoryFailureTest, MemoryRunningOutInARunIsReportedAfterTheConsoleIsGivenBack) {
  test::RunHarness run;
  run.keyboard.PressPauseWhen([&run] { return run.device.opened; });  // in the middle of a job
  // The pause brings the run to this wait with the device already open, so the check that it was
  // closed means something.
  run.keyboard.on_wait = [] { throw std::bad_alloc(); };
  EXPECT_EQ(run.Execute("D123"), error::kOutOfStringSpace);
  EXPECT_EQ(run.errors.text,
            "\n文字領域が足りません(ERR=14)\nmodule=RUNCTRL  at address 0001:0610\n"
            "keldo: out of memory (std::bad_alloc)\n");
  EXPECT_EQ(run.console.calls.back(), "give back");
  // Exactly one: a second give-back during clean-up would make it 2.
  EXPECT_EQ(run.keyboard.given_back, 1);
  EXPECT_TRUE(run.device.closed);
}

}  // namespace
}  // namespace keldo
