#include "run/run.h"

#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "barcode/code39_options.h"
#include "platform/safe_text.h"
#include "platform/text_encoding.h"
#include "printer/printer_setup.h"
#include "run/error_report.h"
#include "run/file_mode.h"
#include "run/memory_failure.h"
#include "run/run_warnings.h"
#include "run/single_mode.h"
#include "settings/csv_options.h"
#include "settings/dialogue.h"
#include "settings/inches.h"
#include "settings/options.h"

namespace keldo {

Run::Run(Platform& platform, CommandLine line, Progress::Clock clock)
    : platform_(platform),
      line_(std::move(line)),
      messages_(platform.quiet ? silent_ : platform.console),
      system_printer_(platform.printer_device),
      // The line path: the byte-by-byte handshake of a real port, or by default the stream that
      // takes each line whole.
      lines_(platform.printer_port != nullptr
                 ? LineOutput(messages_, system_printer_, *platform.printer_port, platform.steps)
                 : LineOutput(messages_, system_printer_, platform.steps)),
      progress_(platform.console, platform.steps, system_printer_, std::move(clock)) {}

int Run::Execute() {
  int status = 0;
  try {
    try {
      Sequence();
      platform_.diagnostics.Finish();
    } catch (const std::exception& failure) {
      throw MemoryFailure(failure);  // reported as a run error, after the terminal is given back
    }
  } catch (RunError& failure) {
    progress_.End();  // the progress row goes before any other text of a way out
    if (AddressOf(failure.failing_step()).printer && !failure.has_subject()) {
      failure.AddSubject(platform_.printer_name);
    }
    platform_.diagnostics.Finish();
    platform_.console.Flush();
    platform_.errors.Write(ErrorReport(failure));
    status = failure.number();
  } catch (const RunStop& stop) {
    progress_.End();
    platform_.diagnostics.Finish();
    system_printer_.CancelJob();  // a spooled job would print on after the stop
    status = stop.exit_status();
  }
  // Every way out: open files closed, what the printer was handed written out (within a bounded
  // wait; at a normal end it has all been written already), the console and keyboard given back.
  state_.dataFile.reset();
  system_printer_.Close();
  platform_.console.GiveBack();
  platform_.keyboard.GiveBack();
  return status;
}

void Run::ReadLabelLengths() {
  const LabelSettings& labels = platform_.labels;
  state_.row_pitch_text = labels.row_pitch;
  state_.page_length_text = labels.page_length;
  state_.row_pitch = ReadInches(labels.row_pitch);
  if (!state_.row_pitch && !labels.row_pitch.empty()) {
    platform_.diagnostics.Warn(warning::UnknownLength(warning::kRowPitch, labels.row_pitch));
  }
  state_.page_length = ReadInches(labels.page_length);
  if (!state_.page_length && !labels.page_length.empty()) {
    platform_.diagnostics.Warn(warning::UnknownLength(warning::kPageLength, labels.page_length));
  }
}

void Run::Sequence() {
  Console& console = platform_.console;
  StepBoundary& steps = platform_.steps;
  console.ClearScreen();
  platform_.diagnostics.WriteHeld();
  if (const auto inches = CarriageInches(platform_.carriage_setting)) {
    state_.carriage_inches = *inches;
  } else if (!platform_.carriage_setting.empty()) {
    platform_.diagnostics.Warn(warning::UnknownCarriage(platform_.carriage_setting));
  }
  ReadLabelLengths();
  steps.Check();
  state_.symbols = LoadSymbolTable();
  // Before the dialogue, so that a setting that names nothing is not found after the typing.
  state_.code39 = ReadCode39Options(platform_.check_setting, platform_.code39_setting);
  const LabelSettings& labels = platform_.labels;
  state_.csv = ReadCsvOptions(labels.csv_column, labels.csv_header, labels.csv_count);
  if (!state_.csv.On() && (!labels.csv_header.empty() || !labels.csv_count.empty())) {
    platform_.diagnostics.Warn(warning::CsvWithoutColumn());
  }
  state_.settings = Settings{};
  steps.Check();

  // Whether an argument that selects no switch names a file: asked of the files only now.
  const NamesFile names_file = [this](std::string_view name) {
    return platform_.files.IsFile(name);
  };
  for (const ArgumentWarning& warning : line_.warnings) {
    platform_.diagnostics.Warn(WarningText(warning, names_file));
  }
  if (line_.switches == 0) {
    RunDialogue(console, platform_.keyboard, steps, state_.settings);
  } else {
    state_.parameters = line_.parameters;
  }
  ApplyOptions(state_.parameters, state_.settings);
  if (!state_.settings.dataFileName.empty()) {
    state_.data_file_written = line_.data_file_written;
    platform_.diagnostics.NameDataFile(SafeText(state_.data_file_written));
  }
  steps.Check();

  InitPrinter(state_.settings, messages_, system_printer_, platform_.escp_setting);
  steps.Check();
  if (!state_.settings.dataFileName.empty()) {
    // adds no line end of its own
    PrintFromFile(state_, platform_.files, lines_, steps, platform_.diagnostics,
                  platform_.quiet ? nullptr : &progress_);
    platform_.files.DataEnded();
  } else {
    PrintSingleBarcode(state_, lines_, steps, platform_.diagnostics);
  }
  steps.Check();
  system_printer_.Finish();
  progress_.End();
  messages_.WriteLine(Sjis("印字を終了しました。"));
}

}  // namespace keldo
