/*
 * Streams a job's bytes to the printer device block by block, once for each copy, and turns the
 * outcome into an exit status. The status stays 0 unless a RunError or a RunStop ends the run.
 */
#include "printer_app/raw_copy.h"

#include <memory>
#include <string_view>

#include "cups/job_messages.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/printer/printer_destinations.h"
#include "platform/linux/terminal/linux_keyboard.h"
#include "platform/run_error.h"
#include "run/error_report.h"
#include "run/keyboard_step_boundary.h"

namespace keldo {

int SendRawCopies(JobData& data, int copies, const char* destination, ErrorOutput& report) {
  JobConsole console;
  SignalsOnlyKeyboard keyboard;  // nobody types in a job
  KeyboardStepBoundary steps(console, keyboard);
  const std::unique_ptr<PrinterDevice> device =
      MakePrinterDevice(destination, !StandardOutputClosedAtStart(), steps);
  int status = 0;
  try {
    device->Open();
    for (int copy = 1; copy <= copies; ++copy) {
      // Each copy gets a reader of its own, and an empty block marks its end.
      const std::unique_ptr<ByteReader> bytes = data.NextCopy(steps);
      for (std::string_view block; !(block = bytes->ReadRestOfBlock()).empty();) {
        steps.Check();
        device->Write({&block, 1}, PrinterDevice::Push::kLine);
      }
    }
    device->Flush();
    device->Finish();
  } catch (RunError& failure) {
    // The subject must be added before the ErrorReport is built from the failure; one that is
    // already set is kept.
    if (AddressOf(failure.failing_step()).printer && !failure.has_subject()) {
      failure.AddSubject(DestinationName(destination, "UTF-8"));
    }
    report.Write(ErrorReport(failure));
    status = failure.number();
  } catch (const RunStop& stop) {
    status = stop.exit_status();
  }
  // Reached after success, error and stop alike, so the device is closed on each of these paths.
  device->CloseWithin();
  return status;
}

}  // namespace keldo
