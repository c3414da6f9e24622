#include "printer_app/job_child.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "cups/job_data.h"
#include "cups/job_messages.h"
#include "cups/job_run.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/terminal/standard_error_output.h"
#include "printer_app/raw_copy.h"
#include "printer_app/text_list_reader.h"

namespace keldo {
namespace {

constexpr const char* kMessageEncoding = "UTF-8";

int CopiesOf(std::string_view text) {
  int copies = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || copies > 99999) return 1;
    copies = copies * 10 + (c - '0');
  }
  return copies > 0 ? copies : 1;
}

}  // namespace

int JobChildMain(int argc, char** argv) {
  PrepareProcess();
  StandardErrorOutput messages(kMessageEncoding);
  if (argc < 7) {
    messages.Write("Usage: keldo-printer-app --run-job KIND DESTINATION COPIES FILE NAME\n");
    return 2;
  }
  const std::string_view kind = argv[2];
  const char* destination = argv[3];
  const int copies = CopiesOf(argv[4]);
  JobData data(argv[5], copies, "");
  CupsErrorReport report(messages);
  CupsWarnings warnings(messages);
  if (kind == "raw") return SendRawCopies(data, copies, destination, report);
  if (kind != "data" && kind != "text") {
    messages.Write("ERROR: keldo-printer-app: unknown kind of job " + std::string(kind) + "\n");
    return 2;
  }
  std::string tail = "F";
  tail += argv[6];
  for (int i = 7; i < argc; ++i) tail.append(" ").append(argv[i]);
  const CopyReader next = [&data, kind](StepBoundary& steps) -> std::unique_ptr<ByteReader> {
    std::unique_ptr<ByteReader> copy = data.NextCopy(steps);
    if (kind == "text") return std::make_unique<TextListReader>(std::move(copy));
    return copy;
  };
  JobRun run(destination, report, warnings);
  for (int copy = 1; copy <= copies; ++copy) {
    warnings.set_quiet(copy > 1);  // each copy reads the same data: its warnings, once
    const int status = run.PrintCopy(next, tail, copy == copies);
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace keldo
