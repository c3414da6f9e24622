#include "run/file_mode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "barcode/code39_options.h"
#include "platform/run_error.h"
#include "platform/safe_text.h"
#include "platform/warning.h"
#include "printer/row_count.h"
#include "row/row.h"
#include "row/row_builder.h"
#include "row/row_output.h"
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
template <typename Place>
[[gnu::cold, gnu::noinline]] void WarnAboutNoData(Diagnostics& diagnostics, const Place& place,
                                                  bool& warned) {
  if (warned) {
    diagnostics.CountAboutData();
    return;
  }
  diagnostics.WarnAboutData(warning::NoData(place()));
  warned = true;
}

// Out of the loop over the items: a datum that needs a warning of its own (a start/stop
// character, NUL or control bytes) is rare. make makes the warning.
template <typename Make>
[[gnu::cold, gnu::noinline]] void WarnAboutDatum(Diagnostics& diagnostics, const Make& make) {
  diagnostics.WarnAboutData(make());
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

// Opens the data file and reads what comes before its items: the header of a data file, the
// header row of a CSV file (which has no parameter lines: its items are a column of its records).
// Whether the data were told apart from a header by a separator line (always, for CSV).
bool OpenDataFile(RunState& state, Files& files, std::optional<CsvItems>& csv,
                  const std::string& shown_name, Diagnostics& diagnostics) {
  return Concerning([&] { return shown_name; },
                    [&] {
                      if (!state.csv.On()) return ReadHeader(files, state);
                      state.dataFile = files.OpenForReading(state.settings.dataFileName);
                      csv.emplace(*state.dataFile, state.csv, shown_name, diagnostics);
                      return true;
                    });
}

// The warnings about the header and the settings it left, before any row.
void WarnAboutHeader(const RunState& state, bool separated, std::int16_t set_up_for,
                     const std::string& shown_name, Diagnostics& diagnostics) {
  const Settings& settings = state.settings;
  if (!separated) {
    diagnostics.WarnAboutData(warning::NoSeparator(shown_name, state.dataFile->LineNumber()));
  }
  if (ChangesCommandSet(set_up_for, settings.printerType)) {
    diagnostics.WarnAboutData(
        warning::CommandSetOfFile(shown_name, settings.printerType, set_up_for));
  }
  if (PrintsNothingScannable(settings)) {
    diagnostics.WarnAboutData(warning::NothingScannable(settings));
  }
}

// The rows of a data file whose header is read: each built from the next items and warned
// about, for the caller to send.
class FileRows {
 public:
  FileRows(RunState& state, std::optional<CsvItems>& csv, std::string shown_name,
           StepBoundary& steps, Diagnostics& diagnostics)
      : state_(state),
        file_(*state.dataFile),
        csv_(csv),
        steps_(steps),
        diagnostics_(diagnostics),
        code39_(state.code39),
        shows_text_(LayoutOf(state.settings).text_line),
        codes_per_row_(state.settings.codesPerRow),
        builder_(state.settings, state.code39, state.symbols, state.encoder),
        left_out_(state.symbols, state.code39),
        row_warnings_(state, shown_name),
        shown_name_(std::move(shown_name)) {}

  // The next row built from the data left, or none when they hold no item.
  Row* Next() {
    if (Concerning([&] { return AtEnd(); }, [&] { return AtEndOfData(); })) return nullptr;
    ++row_number_;
    Row& row = BuildRow();
    return row.barcodes == 0 ? nullptr : &row;
  }
  // The row's own warnings, after those of its items.
  void WarnAbout(const Row& row) { row_warnings_.AfterRow(state_, row_number_, row, diagnostics_); }

 private:
  // Items up to a row's count of barcodes, or those left.
  Row& BuildRow() {
    builder_.Start();
    builder_.AddMargin();
    const Settings& settings = state_.settings;
    if (codes_per_row_ == 0) codes_per_row_ = RowCount(settings.narrowDots, settings.marginColumns);
    const int per_row = codes_per_row_ < 1 ? 1 : codes_per_row_;
    for (int code = 1; code <= per_row; ++code) {
      ++item_number_;
      item_start_ = file_.Position();
      bool found = true;  // false: the CSV records left gave no item
      const bool last = Concerning([&] { return AtItem(); },
                                   [&] {
                                     const CsvItems::Item item = ReadItem();
                                     found = item.found;
                                     if (!found) return true;
                                     AddItem(item);
                                     steps_.Check();
                                     return AtEndOfData();
                                   });
      if (!found) {
        --item_number_;
        break;
      }
      if (last) break;
    }
    return builder_.Built();
  }

  // The next item into datum_. A copy of a CSV record's item has had its warnings with the
  // first, so it counts as no NUL left out.
  CsvItems::Item ReadItem() {
    if (!csv_) return {.found = true, .dropped_nul = keldo::ReadItem(file_, datum_)};
    CsvItems::Item item = csv_->Next(datum_);
    while (!item.found && !csv_->AtEnd()) {  // endless records without the column still stop
      steps_.Check();
      item = csv_->Next(datum_);
    }
    item.dropped_nul = item.dropped_nul && !item.copy;
    return item;
  }

  // The item's barcode and text field, each warning about the datum before the step that could
  // fail after it, so that what is reported comes in the same order whatever the data.
  void AddItem(const CsvItems::Item& item) {
    const bool copy = item.copy;
    if (item.dropped_nul) [[unlikely]] {
      WarnAboutDatum(diagnostics_, [&] { return warning::NulBytesLeftOut(ItemPlace(), datum_); });
    }
    if (datum_.empty() && !copy) [[unlikely]] {
      WarnAboutNoData(
          diagnostics_, [&] { return ItemPlace(); }, no_data_warned_);
    }
    // A datum whose every symbol is kept already goes to the bars first: none of its bytes is
    // left out, and nothing in drawing it can fail, so the order of what is reported stays the
    // same.
    builder_.Take(datum_);
    const bool drawn = builder_.DrawKnown();
    if (!drawn && !copy && left_out_.LeavesOut(datum_)) {
      diagnostics_.WarnAboutData(
          left_out_.FileWarningAbout(datum_, ItemPlace(), file_.ReadAsCp932()));
    }
    // In full ASCII an asterisk is the pair /J, which scans.
    if (!code39_.full_ascii && !copy && HoldsStartStop(datum_)) [[unlikely]] {
      WarnAboutDatum(diagnostics_, [&] { return warning::StartStopInDatum(ItemPlace(), datum_); });
    }
    if (builder_.AddText(drawn) && shows_text_ && !copy) {
      WarnAboutDatum(diagnostics_,
                     [&] { return warning::ControlBytesInText(ItemPlace(), datum_); });
    }
    if (!drawn) builder_.DrawBars();
    builder_.AddMargin();
  }

  // What a diagnostic names: the file as the user wrote its name, and the item in it or its end.
  WarningPlace ItemPlace() const {
    WarningPlace place;
    place.file = shown_name_;
    place.line = csv_ ? csv_->Line() : file_.LineAt(item_start_);
    place.item = item_number_;
    return place;
  }
  std::string AtItem() const { return JoinedPlace(ItemPlace()); }
  std::string AtEnd() const { return shown_name_ + ": line " + std::to_string(file_.LineNumber()); }
  bool AtEndOfData() { return csv_ ? csv_->AtEnd() : AtEndOfFile(file_); }

  RunState& state_;
  ByteReader& file_;
  std::optional<CsvItems>& csv_;
  StepBoundary& steps_;
  Diagnostics& diagnostics_;
  // Copied once: the usual run, with both options off, pays a test of one local per item.
  const Code39Options code39_;
  const bool shows_text_;
  std::int16_t codes_per_row_;  // 0: computed at the first row
  RowBuilder builder_;
  LeftOutBytes left_out_;
  RowWarnings row_warnings_;
  std::string shown_name_;
  std::string datum_;  // the item being printed; its storage is kept from item to item
  std::size_t item_number_ = 0;
  std::uint64_t item_start_ = 0;  // its line is counted only when a diagnostic names it
  std::size_t row_number_ = 0;
  bool no_data_warned_ = false;
};

}  // namespace

void PrintFromFile(RunState& state, Files& files, LineOutput& lines, StepBoundary& steps,
                   Diagnostics& diagnostics, Progress* progress) {
  const std::string shown_name = SafeText(state.data_file_written);
  const std::int16_t set_up_for = state.settings.printerType;
  std::optional<CsvItems> csv;
  const bool separated = OpenDataFile(state, files, csv, shown_name, diagnostics);
  WarnAboutHeader(state, separated, set_up_for, shown_name, diagnostics);
  LabelRows labels(state, diagnostics);
  steps.Check();
  if (progress != nullptr) progress->Start(*state.dataFile);
  FileRows rows(state, csv, shown_name, steps, diagnostics);
  while (Row* const row = rows.Next()) {
    rows.WarnAbout(*row);
    SendFileRow(*row, lines);
    labels.AfterRow(lines);
    if (progress != nullptr) progress->RowPrinted(row->barcodes);
    steps.Check();
  }
  labels.AtEnd(lines);
}

}  // namespace keldo
