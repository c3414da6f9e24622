/*
 * Turns the command line of a child process into one print job. Raw bytes go straight from the
 * JobData to SendRawCopies; the other kinds go to a JobRun, which is handed a callback for its
 * readers. Both paths report through the one standard error output, which is therefore made first
 * and outlives the reports that refer to it.
 */
#include "printer_app/job_child.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cups/job_data.h"
#include "cups/job_messages.h"
#include "cups/job_run.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/terminal/standard_error_output.h"
#include "printer_app/raw_copy.h"
#include "printer_app/text_list_reader.h"

namespace keldo {

int JobChildMain(int argc, char** argv) {
  PrepareProcess();
  StandardErrorOutput messages(kJobMessageEncoding);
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
  if (kind != "data" && kind != "text" && kind != "csv") {
    messages.Write("ERROR: keldo-printer-app: unknown kind of job " + std::string(kind) + "\n");
    return 2;
  }
  // The data file's name gets an F in front, so job-7 becomes Fjob-7. The switches from argv[7] on
  // follow unchanged; with argc at 7 that range is empty.
  std::vector<std::string> arguments{std::string("F") + argv[6]};
  arguments.insert(arguments.end(), argv + 7, argv + argc);
  // A text list is wrapped to be read as lines; data and CSV readers are passed on as they come.
  const CopyReader next = [&data, kind](StepBoundary& steps) -> std::unique_ptr<ByteReader> {
    std::unique_ptr<ByteReader> copy = data.NextCopy(steps);
    if (kind == "text") return std::make_unique<TextListReader>(std::move(copy));
    return copy;
  };
  const EnvironmentSettings settings = JobSettingsOfEnvironment();
  JobRun run(destination, settings, report, warnings);
  return run.PrintCopies(next, arguments, copies);
}

}  // namespace keldo
