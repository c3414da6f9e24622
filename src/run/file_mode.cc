#include "run/file_mode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "barcode/code39_encoder.h"
#include "barcode/code39_symbols.h"
#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "printer/field_width.h"
#include "printer/row_count.h"
#include "printer_commands/command_set.h"
#include "printer_commands/graphics.h"
#include "run/label_rows.h"
#include "run/left_out_bytes.h"
#include "run/row_warnings.h"
#include "run/run_warnings.h"
#include "settings/csv_items.h"
#include "settings/data_file.h"
#include "settings/file_header.h"

namespace keldo {
namespace {

// Out of the loop over the items, as are the warnings below: an empty item is rare. The first
// of the run is written, the others counted.
template <typename Where>
[[gnu::cold, gnu::noinline]] void WarnAboutNoData(Diagnostics& diagnostics, const Where& where,
                                                  bool& warned) {
  if (warned) {
    diagnostics.CountAboutData();
    return;
  }
  diagnostics.WarnAboutData(warning::NoData(where()));
  warned = true;
}

// Out of the loop over the items: a datum that needs a warning of its own (a start/stop
// character, NUL or control bytes) is rare. text makes the warning.
template <typename Text>
[[gnu::cold, gnu::noinline]] void WarnAboutDatum(Diagnostics& diagnostics, const Text& text) {
  diagnostics.WarnAboutData(text());
}

// The data file's header, read into the run's state: the open file, the slots, the settings after
// it. Whether a separator line came.
bool ReadHeader(Files& files, RunState& state) {
  FileHeader header = ReadFileHeader(files, state.settings);
  state.dataFile = std::move(header.file);
  state.parameters = header.parameters;
  state.settings = std::move(header.settings);
  return header.separated;
}

}  // namespace

void PrintFromFile(RunState& state, Files& files, LineOutput& lines, StepBoundary& steps,
                   Diagnostics& diagnostics, Progress* progress) {
  Settings& settings = state.settings;
  // What a diagnostic names: the file as the user wrote its name, and the item in it.
  const std::string shown_name = SafeText(state.data_file_written);
  const std::int16_t set_up_for = settings.printerType;
  // A CSV file has no parameter lines: its items are a column of its records.
  std::optional<CsvItems> csv;
  const bool separated =
      Concerning([&] { return shown_name; },
                 [&] {
                   if (!state.csv.On()) return ReadHeader(files, state);
                   state.dataFile = files.OpenForReading(settings.dataFileName);
                   csv.emplace(*state.dataFile, state.csv, shown_name, diagnostics);
                   return true;
                 });
  ByteReader& file = *state.dataFile;
  if (!separated) diagnostics.WarnAboutData(warning::NoSeparator(shown_name, file.LineNumber()));
  if (ChangesCommandSet(set_up_for, settings.printerType)) {
    diagnostics.WarnAboutData(
        warning::CommandSetOfFile(shown_name, settings.printerType, set_up_for));
  }
  if (PrintsNothingScannable(settings)) {
    diagnostics.WarnAboutData(warning::NothingScannable(settings));
  }
  LabelRows labels(state, diagnostics);
  steps.Check();
  if (progress != nullptr) progress->Start(file);
  // The bars' settings, as the header left them: they stay the same for every item.
  const CommandSet& commands = CommandSetOf(settings.printerType);
  const std::int16_t narrow_dots = settings.narrowDots;
  const std::int16_t margin_columns = settings.marginColumns;
  std::int16_t codes_per_row = settings.codesPerRow;  // 0: computed at the first row
  // Copied once: the usual run, with both options off, pays a test of one local per item.
  const Code39Options code39 = state.code39;
  const bool counts_symbols = code39.Any();
  const bool shows_text = settings.showDigits == 1;
  LeftOutBytes left_out(state.symbols, code39);
  FieldWidthsByLength field_widths;
  std::string datum;  // the item being printed; its storage is kept from item to item
  std::size_t item_number = 0;
  std::uint64_t item_start = 0;  // its line is counted only when a diagnostic names it
  const auto at_item = [&] {
    const std::size_t line = csv ? csv->Line() : file.LineAt(item_start);
    return shown_name + ": line " + std::to_string(line) + ", item " + std::to_string(item_number);
  };
  const auto at_end_of_data = [&] { return csv ? csv->AtEnd() : AtEndOfFile(file); };
  const auto at_end = [&] { return shown_name + ": line " + std::to_string(file.LineNumber()); };
  RowWarnings row_warnings(state, shown_name);
  bool no_data_warned = false;
  std::size_t row_number = 0;
  while (!Concerning(at_end, at_end_of_data)) {
    ++row_number;
    // Both lines keep their storage from row to row: no allocation per row or item.
    state.textLine.clear();
    state.printLine.clear();
    AppendBlanks(margin_columns, state.printLine);
    if (codes_per_row == 0) codes_per_row = RowCount(narrow_dots, margin_columns);
    const int per_row = codes_per_row < 1 ? 1 : codes_per_row;
    int barcodes = 0;
    bool uniform = true;  // every barcode of the row copied from kept symbols
    for (int code = 1; code <= per_row; ++code) {
      ++item_number;
      item_start = file.Position();
      bool found = true;  // false: the CSV records left gave no item
      const bool last = Concerning(at_item, [&] {
        // A copy of a CSV record's item has had its warnings with the first.
        bool copy = false;
        bool dropped_nul = false;
        if (csv) {
          CsvItems::Item item = csv->Next(datum);
          while (!item.found && !csv->AtEnd()) {  // endless records without the column still stop
            steps.Check();
            item = csv->Next(datum);
          }
          found = item.found;
          if (!found) return true;
          copy = item.copy;
          dropped_nul = item.dropped_nul && !copy;
        } else {
          dropped_nul = ReadItem(file, datum);
        }
        if (dropped_nul) [[unlikely]] {
          WarnAboutDatum(diagnostics, [&] { return warning::NulBytesLeftOut(at_item(), datum); });
        }
        if (datum.empty() && !copy) [[unlikely]] {
          WarnAboutNoData(diagnostics, at_item, no_data_warned);
        }
        // A datum whose every symbol is kept already goes to the bars first: none of its bytes
        // is left out, and nothing in encoding it can fail, so the order of what is reported
        // stays the same.
        const bool encoded = !counts_symbols && state.encoder.EncodeIfKnown(
                                                    datum, narrow_dots, commands, state.printLine);
        if (!encoded && !copy && left_out.LeavesOut(datum)) {
          diagnostics.WarnAboutData(left_out.FileWarning(datum, at_item(), file.ReadAsCp932()));
        }
        // In full ASCII an asterisk is the pair /J, which scans.
        if (!code39.full_ascii && !copy && HoldsStartStop(datum)) [[unlikely]] {
          WarnAboutDatum(diagnostics, [&] { return warning::StartStopInDatum(at_item(), datum); });
        }
        const std::int16_t field_columns =
            field_widths.Width(narrow_dots, margin_columns,
                               counts_symbols ? CountCarriedSymbols(datum, code39) : datum.size());
        if (encoded) {
          // Every byte has its symbol: none steers the printer.
          AppendTextFieldOfSymbols(field_columns, datum, state.textLine);
        } else if (AppendTextField(field_columns, datum, state.textLine) && shows_text && !copy) {
          WarnAboutDatum(diagnostics,
                         [&] { return warning::ControlBytesInText(at_item(), datum); });
        }
        if (!encoded) {
          state.encoder.EncodeData(state.symbols, datum, narrow_dots, commands, state.printLine,
                                   code39);
          uniform = false;
        }
        AppendBlanks(margin_columns, state.printLine);
        steps.Check();
        return at_end_of_data();
      });
      if (!found) {
        --item_number;
        break;
      }
      ++barcodes;
      if (last) break;
    }
    if (barcodes == 0) break;  // the CSV records left held no item: no row
    // The row's own warnings, after those of its items.
    row_warnings.AfterRow(state, row_number, barcodes, uniform, diagnostics);
    if (settings.showDigits == 1) {
      lines.SendLine(state.textLine);
    } else {
      lines.EndLine();
    }
    lines.SendLine(state.printLine, settings.barHeightLines);  // the same line, unchanged
    lines.EndLine();
    lines.EndLine();
    labels.AfterRow(lines);
    if (progress != nullptr) progress->RowPrinted(barcodes);
    steps.Check();
  }
  labels.AtEnd(lines);
}

}  // namespace keldo
