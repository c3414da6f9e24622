#pragma once

#include <string>

#include "platform/console.h"
#include "platform/diagnostics.h"
#include "platform/error_output.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer_device.h"
#include "platform/printer_interface.h"
#include "platform/step_boundary.h"

namespace keldo {

// The settings of label printing (CP932), empty when unset: the rows on a label pitch and a form
// length, and the data file read as CSV.
struct LabelSettings {
  std::string row_pitch;    // KELDO_ROW_PITCH
  std::string page_length;  // KELDO_PAGE_LENGTH
  std::string csv_column;   // KELDO_CSV_COLUMN
  std::string csv_header;   // KELDO_CSV_HEADER
  std::string csv_count;    // KELDO_CSV_COUNT
};

// The services a run uses, built once at the top and handed to the run.
struct Platform {
  Console& console;
  ErrorOutput& errors;
  PrinterDevice& printer_device;
  PrinterInterface* printer_port;  // a real port; null: lines join the system printer stream
  StepBoundary& steps;
  Files& files;
  Keyboard& keyboard;
  Diagnostics& diagnostics;
  // The destination as the user named it (CP932, shown safely), for the detail line of a printer
  // error.
  std::string printer_name = {};
  // KELDO_ESCP: which ESC/P set-up sequence to send.
  std::string escp_setting = {};
  // KELDO_CARRIAGE (CP932): the carriage's width in inches.
  std::string carriage_setting = {};
  // KELDO_CHECK and KELDO_CODE39 (CP932): the Code 39 options.
  std::string check_setting = {};
  std::string code39_setting = {};
  // --quiet: the run's own console messages (the set-up's, every printed line's, the closing
  // one) and the progress row are left out; warnings, reports, questions and the dialogue stay.
  bool quiet = false;
  LabelSettings labels = {};
};

}  // namespace keldo
