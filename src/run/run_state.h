#pragma once

#include <memory>
#include <optional>
#include <string>

#include "barcode/code39_encoder.h"
#include "barcode/code39_options.h"
#include "barcode/symbol_table.h"
#include "platform/files.h"
#include "run/run_warnings.h"
#include "settings/csv_options.h"
#include "settings/inches.h"
#include "settings/settings.h"

namespace keldo {

// Everything one run works on, owned by the run for its whole length.
struct RunState {
  Settings settings;
  Code39Options code39;  // KELDO_CHECK and KELDO_CODE39, read at start
  ParameterList parameters;
  SymbolTable symbols;
  BarcodeEncoder encoder;  // keeps the rendered symbols while the settings stay the same
  // The data file's name as the user wrote it (not upper-cased), for diagnostics.
  std::string data_file_written;
  std::unique_ptr<ByteReader> dataFile;  // file mode: open from its header to the end of the run
  double carriage_inches = kDefaultCarriageInches;  // KELDO_CARRIAGE: how wide a row may be
  // KELDO_ROW_PITCH and KELDO_PAGE_LENGTH when they are lengths, with the settings as written.
  std::optional<Inches> row_pitch;
  std::optional<Inches> page_length;
  std::string row_pitch_text;
  std::string page_length_text;
  CsvOptions csv;  // KELDO_CSV_*: the data file read as CSV, when a column is given
};

}  // namespace keldo
