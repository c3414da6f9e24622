#include "run/run.h"

#include "barcode/encoding.h"
#include "platform/encoding.h"
#include "printer/field_width.h"
#include "printer/printer_setup.h"
#include "printer/rows.h"
#include "run/error_report.h"
#include "settings/command_line.h"
#include "settings/options.h"
#include "settings/dialogue.h"

namespace keldo {

Run::Run(Platform& platform, std::string raw_tail)
    : platform_(platform),
      rawTail_(std::move(raw_tail)),
      systemPrinter_(platform.printerDevice),
      emulatedPort_(systemPrinter_),
      lines_(platform.console, systemPrinter_,
             platform.printerPort != nullptr ? *platform.printerPort : emulatedPort_,
             platform.steps) {}

int Run::Execute() {
  Console& console = platform_.console;
  try {
    Sequence();
  } catch (const RunError& failure) {
    console.Flush();
    platform_.errors.Write(ErrorReport(failure));
    state_.dataFile.reset();
    systemPrinter_.Close(/*bounded=*/true);
    GiveBack();
    return failure.number();
  } catch (const RunStop& stop) {
    state_.dataFile.reset();
    systemPrinter_.Close(/*bounded=*/true);
    GiveBack();
    return stop.exit_status();
  }
  state_.dataFile.reset();  // open files are closed on every way out
  systemPrinter_.Close(/*bounded=*/false);
  GiveBack();
  return 0;
}

void Run::GiveBack() {
  platform_.console.GiveBack();
  platform_.keyboard.GiveBack();
}

void Run::Sequence() {
  Console& console = platform_.console;
  StepBoundary& steps = platform_.steps;
  console.ClearScreen();
  steps.Check();
  state_.symbols = LoadSymbolTable();
  state_.settings = Settings{};
  steps.Check();

  const std::string tail = CommandTail(rawTail_);
  if (tail.empty()) {
    RunDialogue(console, platform_.keyboard, steps, state_.settings);
  } else {
    SplitCommandLine(CommandTail(rawTail_), state_.parameters);
  }
  ApplyOptions(state_.parameters, state_.settings);
  steps.Check();

  InitPrinter(state_.settings, console, systemPrinter_);
  steps.Check();
  if (!state_.settings.dataFileName.empty()) {
    PrintFromFile(state_, platform_.files, lines_, steps);  // adds no line end of its own
  } else {
    PrintSingleBarcode();
  }
  steps.Check();
  systemPrinter_.Finish();
  console.WriteLine(Sjis("印字を終了しました。"));
}

void Run::PrintSingleBarcode() {
  Settings& settings = state_.settings;
  ComputeFieldWidth(settings);
  state_.textLine.clear();
  AppendTextField(settings, settings.barcodeData, state_.textLine);
  if (settings.showDigits == 1) lines_.SendLine(state_.textLine);
  platform_.steps.Check();

  state_.printLine.clear();
  AppendBlanks(settings.marginColumns, state_.printLine);
  EncodeData({settings, state_.symbols, state_.currentPattern, state_.printLine});
  platform_.steps.Check();
  const int height = settings.barHeightLines;
  for (int pass = 1; pass <= height; ++pass) lines_.SendLine(state_.printLine);
  lines_.EndLine();
}

}  // namespace keldo
