/*
 * Checks that a warning's place, datum and words join into one line in a fixed order, and that
 * Diagnostics hands those parts to its sink unjoined. The first test compares joined text case by
 * case. The second sends warnings through the immediate, held and limited data paths, then
 * compares the kept list as a whole, so order and number both count.
 */
#include "platform/warning.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/diagnostics.h"
#include "support/kept_warnings.h"
#include "support/memory_platform.h"

namespace keldo {
namespace {

Warning Parts(WarningPlace place, std::optional<std::string> datum, std::string words) {
  Warning warning;
  warning.place = std::move(place);
  warning.datum = std::move(datum);
  warning.words = std::move(words);
  return warning;
}

TEST(WarningTest, ThePartsJoinInTheOrderALineShowsThem) {
  struct Case {
    Warning warning;
    std::string joined;
  };
  // The numbers of a place are line, item and row; a zero is left out of the joined text, as is an
  // empty file name.
  const Case cases[] = {
      {Parts({"data.txt", 2, 1, 0}, "A\\x0CB", "control bytes"),
       "data.txt: line 2, item 1: \"A\\x0CB\": control bytes"},
      {Parts({"data.txt", 5, 0, 0}, std::nullopt, "no barcode"), "data.txt: line 5: no barcode"},
      {Parts({"data.txt", 0, 0, 3}, std::nullopt, "too wide"), "data.txt: row 3: too wide"},
      {Parts({"data.txt", 0, 0, 0}, std::nullopt, "E1 selects"), "data.txt: E1 selects"},
      {Parts({"", 4, 0, 0}, std::nullopt, "unshown"), "line 4: unshown"},  // no file named
      {Parts({}, "*", "a start/stop"), "\"*\": a start/stop"},             // the single barcode
      {Parts({}, "", "empty"), "\"\": empty"},  // an empty datum is still quoted
      {Parts({}, std::nullopt, "KELDO_CARRIAGE=x: not a number"), "KELDO_CARRIAGE=x: not a number"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinedWarning(c.warning), c.joined);
}

TEST(WarningTest, DiagnosticsHandTheFrontDoorThePartsUnchanged) {
  test::MemoryConsole console;
  test::KeptWarnings kept;
  Diagnostics diagnostics(console, kept);
  const Warning item = Parts({"d.txt", 2, 1, 0}, "A*B", "a start/stop character");
  diagnostics.WarnAfterClear("held until the clear");
  diagnostics.Warn(item);
  diagnostics.WriteHeld();
  // The `<=` sends one warning more than the limit, so Finish has exactly one to count.
  for (std::size_t i = 0; i <= Diagnostics::kDataWarningLines; ++i) diagnostics.WarnAboutData(item);
  diagnostics.Finish();

  // The held warning was raised first but comes second, since it waits for WriteHeld.
  std::vector<Warning> expected = {item, Parts({}, std::nullopt, "held until the clear")};
  for (std::size_t i = 0; i < Diagnostics::kDataWarningLines; ++i) expected.push_back(item);
  expected.push_back(Parts({}, std::nullopt, "1 more warnings about the data (not shown)"));
  EXPECT_EQ(kept.kept, expected);
}

}  // namespace
}  // namespace keldo
