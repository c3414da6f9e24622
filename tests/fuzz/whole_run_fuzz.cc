// A whole run on the in-memory platform, driven by fuzzed switches and a fuzzed datum or data file
// (with its own parameter lines or none). Each switch byte below 0x80 gives an ordinary value;
// from 0x80 on, one of the extreme values below (negative, zero, the 16-bit ends). Input is
// bounded so that a run stays short: a printer that runs out of paper after a few thousand writes
// or 64 MiB (the bar lines of the widest elements are megabytes each) ends any long run. Every run
// ends normally or with a listed error number. When the switches are ordinary and the data are
// printable text that fits the carriage, a normal end's printer bytes read back with
// keldo-preview's stream parser, without a warning, into text that is exactly the data, in the
// command set chosen.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "preview/stream_parser.h"
#include "support/error_number.h"
#include "support/run_harness.h"

namespace {

constexpr std::size_t kMaxInput = 2048;
// KELDO_CARRIAGE: unset, widths, and what is no width.
constexpr std::array<const char*, 8> kCarriages = {"",    "",  "8",     "13.6",
                                                   "0.5", "x", "1e308", "1e-300"};
// Values where arithmetic, sizes and loops meet their edges.
constexpr std::array<int, 16> kExtremeValues = {-32768, -32767, -1000, -100, -9,   -8,   -1,   0, 1,
                                                9,      35,     36,    100,  1000, 8000, 32767};
constexpr int kWritesBeforePaperRunsOut = 3000;
constexpr std::size_t kPaperBytes = std::size_t{64} << 20;
const std::set<int> kListedStatuses = keldo::test::ListedStatuses();

bool IsCode39Text(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         std::string_view("-.$/+%").find(c) != std::string_view::npos;
}

// The items of printable data: lines of Code 39 characters (no blank), short and few enough to
// fit the carriage and one page. Empty when the data are anything else.
bool PrintableItems(std::string_view data, std::vector<std::string>& items) {
  std::string item;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r' || data[i] == '\n') {
      if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
      items.push_back(item);
      item.clear();
    } else if (IsCode39Text(data[i]) && item.size() < 10) {
      item.push_back(data[i]);
    } else {
      return false;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items.size() <= 6;
}

// A switch's value from its byte: `ordinary` for a byte below 0x80, an extreme value otherwise.
int SwitchValue(std::uint8_t byte, int ordinary, bool& extreme) {
  if (byte < 0x80) return ordinary;
  extreme = true;
  return kExtremeValues[byte % kExtremeValues.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  using namespace keldo;
  if (size < 7 || size > kMaxInput) return 0;
  bool extreme = false;
  const int printer = SwitchValue(input[0], input[0] & 1, extreme);
  const int height = SwitchValue(input[1], input[1] % 4, extreme);
  const int narrow = SwitchValue(input[2], input[2] % 5 - 1, extreme);
  const int margin = SwitchValue(input[3], input[3] % 8, extreme);
  const int per_row = SwitchValue(input[4], input[4] % 4, extreme);
  const int digits = SwitchValue(input[5], input[5] % 3, extreme);
  const bool file_mode = (input[6] & 1) == 0;
  const bool own_header = (input[6] & 2) != 0;  // the data file's parameter lines are fuzzed too
  const std::string data(reinterpret_cast<const char*>(input) + 7, size - 7);

  test::RunHarness run;
  run.device.fail_write = {{kWritesBeforePaperRunsOut, ENOSPC}};
  run.device.paper_bytes = kPaperBytes;
  run.carriage = kCarriages[(input[6] >> 2) % kCarriages.size()];
  std::string tail = "E" + std::to_string(printer) + " H" + std::to_string(height) + " N" +
                     std::to_string(narrow) + " K" + std::to_string(margin) + " R" +
                     std::to_string(per_row) + " S" + std::to_string(digits);
  if (file_mode) {
    run.files.files["DATA"] = own_header ? data : "**********\r\n" + data;
    tail += " FDATA";
  } else {
    tail += " D" + data;
  }
  const int status = run.Execute(tail);
  if (!kListedStatuses.contains(status)) std::abort();

  std::vector<std::string> items;
  if (status != 0 || extreme || digits != 1 || height < 1 || narrow < 1 || own_header ||
      !PrintableItems(data, items)) {
    return 0;
  }
  if (!file_mode && items.size() > 1) return 0;  // a line end in a switch: the tail stops there
  const preview::CommandFamily set = preview::DetectCommandSet(run.device.bytes);
  if (set != (printer == 0 ? preview::CommandFamily::kPcpr : preview::CommandFamily::kEscp))
    std::abort();
  const preview::Document document = preview::ParseStream(run.device.bytes, set);
  if (!document.warnings.empty()) std::abort();
  std::string shown;
  for (const preview::Page& page : document.pages) {
    for (const preview::TextCell& cell : page.text) {
      if (cell.code != ' ') shown.push_back(static_cast<char>(cell.code));
    }
  }
  std::string printed;
  for (const std::string& item : items) printed += item;
  if (shown != printed) std::abort();

  return 0;
}
