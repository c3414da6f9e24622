#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_words.h"
#include "platform/warning.h"
#include "printer_commands/command_set.h"
#include "row/row.h"
#include "settings/settings.h"

namespace keldo {

// Where the old design prints quietly what will not scan or not fit, keldo warns. Each decision
// is a pure function of the settings or the data; the texts of the warnings are all here.

// The carriage when KELDO_CARRIAGE is unset or not a positive number: a wide carriage, 136
// columns at 10 characters per inch.
inline constexpr double kDefaultCarriageInches = 13.6;

// KELDO_CARRIAGE read as a positive, finite number of inches ("13.6", "8"); nothing when it is
// not one.
std::optional<double> CarriageInches(std::string_view setting);

// Bars that no scanner can read: no bar line (a height below 1) or elements of no width (N0). A
// negative width is no warning: it ends the run with error 5.
constexpr bool PrintsNothingScannable(const Settings& settings) {
  return LayoutOf(settings).bar_lines == 0 || settings.narrowDots == 0;
}

// A data file's E that selects the other command set than the one the set-up was sent for: the
// graphics follow the file, the set-up sequence already sent does not.
constexpr bool ChangesCommandSet(std::int16_t set_up_for, std::int16_t printerType) {
  return !DrawsAlike(CommandSetOf(set_up_for), CommandSetOf(printerType));
}

// The start/stop character inside a datum: a scanner takes it for the barcode's end. Checked for
// every datum, so inline and a word at a time.
inline bool HoldsStartStop(std::string_view datum) {
  return AnyByte(datum, [](auto word) { return byte_words::BytesEqual(word, '*'); });
}

// The margin that leaves Code 39's quiet zone (ten narrow elements) between barcodes side by
// side, when marginColumns leaves less: the space between two is the stop symbol's gap (a wide
// element) and marginColumns text cells. Nothing when the margin is enough, or when N is below 1
// or K negative (no bars to read, or the run ends with error 5).
std::optional<int> QuietZoneMargin(const Settings& settings);

// The widest row that fits a carriage of these inches, in 1/1440 inch.
std::uint64_t CarriageUnits(double carriage_inches);

inline bool WiderThan(RowWidth row, std::uint64_t carriage_units) {
  return (row.bars > row.text ? row.bars : row.text) > carriage_units;
}

// How many barcodes a row like this one, of `barcodes` barcodes, holds within the carriage,
// counting its barcodes as equally wide; margin_units: the left margin before the first one. 0
// when one alone is wider.
int BarcodesThatFit(RowWidth row, int barcodes, std::uint64_t margin_units, double carriage_inches);

namespace warning {

// file: the data file's name (shown safely), the place of the warning; data_line: the line its
// data begin at.
Warning NoSeparator(std::string_view file, std::size_t data_line);
Warning CommandSetOfFile(std::string_view file, std::int16_t printerType, std::int16_t set_up_for);
std::string NothingScannable(const Settings& settings);
// The warnings about a datum. place: its item (the data file, the line, the item's number), empty
// for the single barcode; datum: its bytes as read (without NUL bytes), shown safely here.
Warning StartStopInDatum(const WarningPlace& place, std::string_view datum);
Warning ControlBytesInText(const WarningPlace& place, std::string_view datum);
Warning NulBytesLeftOut(const WarningPlace& place, std::string_view datum);
// A barcode printed with no data. place: the item, empty for the single barcode.
Warning NoData(const WarningPlace& place);
// place: the row (the data file and the row's number); margin: the K that leaves a quiet zone.
Warning QuietZone(const WarningPlace& place, int margin);
// place: the row, empty for the single barcode; fit: the barcodes a row holds (file mode).
Warning WiderThanCarriage(const WarningPlace& place, RowWidth row, double carriage_inches,
                          std::optional<int> fit);
// The setting as the user wrote it, in CP932.
std::string UnknownCarriage(std::string_view setting);
// The label settings, for the warnings about them.
inline constexpr std::string_view kRowPitch = "KELDO_ROW_PITCH";
inline constexpr std::string_view kPageLength = "KELDO_PAGE_LENGTH";
// name: kRowPitch or kPageLength; setting: as the user wrote it, in CP932.
std::string UnknownLength(std::string_view name, std::string_view setting);
// A pitch shorter than a row of row_lines lines: the rows follow one another.
std::string PitchShorterThanRow(std::string_view setting, int row_lines);
// A form length that holds no row (of row_lines lines), or no label of the pitch.
std::string FormShorterThanRow(std::string_view setting, int row_lines, bool label);
// KELDO_CSV_HEADER or KELDO_CSV_COUNT without the column that makes the data file CSV.
std::string CsvWithoutColumn();

}  // namespace warning

}  // namespace keldo
