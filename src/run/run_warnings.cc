/*
 * Makes the decisions behind the run's warnings and words them, without reporting anything:
 * callers pass the results to Diagnostics. For the carriage, the setting becomes inches, then the
 * units a row's width is compared with, and for a row that is too wide the number of barcodes that
 * would fit goes into the text. Texts about the data file or a datum mostly come back as a Warning
 * with its place, those about settings as plain strings. The functions keep no state, so they can
 * be called in any order.
 */
#include "run/run_warnings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/safe_text.h"
#include "printer/control_bytes.h"
#include "printer_commands/command_set.h"
#include "printer_commands/graphics.h"
#include "row/row.h"

namespace keldo {
namespace {

// Code 39's quiet zone: ten narrow elements.
constexpr int kQuietZoneElements = 10;

std::string Inches(double inches, const char* format) {
  // Text longer than 31 characters would be cut short by snprintf, not overflow the buffer.
  char text[32];
  std::snprintf(text, sizeof text, format, inches);
  return text;
}

std::string CommandSetName(std::int16_t printerType) {
  return std::string(CommandSetOf(printerType).name);
}

// A warning at a place in the data (or none), about no datum.
Warning At(WarningPlace place, std::string words) {
  Warning warning;
  warning.place = std::move(place);
  warning.words = std::move(words);
  return warning;
}

// A warning whose place is the data file as a whole.
Warning InFile(std::string_view file, std::string words) {
  WarningPlace place;
  place.file = file;
  return At(std::move(place), std::move(words));
}

// A warning about a datum at its place, the datum shown safely.
Warning AboutDatum(const WarningPlace& place, std::string_view datum, std::string words) {
  Warning warning = At(place, std::move(words));
  warning.datum = SafeText(datum);
  return warning;
}

}  // namespace

// The whole setting must be the number: from_chars skips no leading blank and takes no plus sign,
// and "8in" stops before the end. An empty setting fails too, which is why Run::Sequence tests for
// one before it warns.
std::optional<double> CarriageInches(std::string_view setting) {
  double inches = 0;
  const char* const end = setting.data() + setting.size();
  const auto [stop, failure] = std::from_chars(setting.data(), end, inches);
  // from_chars also reads "inf" and "nan" as numbers, so the finite test is needed besides the
  // error code.
  if (failure != std::errc() || stop != end || !std::isfinite(inches) || inches <= 0) {
    return std::nullopt;
  }
  return inches;
}

std::optional<int> QuietZoneMargin(const Settings& settings) {
  const int narrow = settings.narrowDots;
  if (narrow < 1 || settings.marginColumns < 0) return std::nullopt;
  const int missing_dots = kQuietZoneElements * narrow - WideDots(narrow);
  const int missing_units = missing_dots * DotUnits(settings.printerType);
  // Rounded up, since K counts whole columns: a shortfall of two cells and one unit needs three.
  const int margin = (missing_units + kCellUnits - 1) / kCellUnits;
  // The result is the whole K to set, not the columns to add to the present one.
  if (settings.marginColumns >= margin) return std::nullopt;
  return margin;
}

// Rounding down loses nothing, because row widths are whole units and WiderThan asks for strictly
// more: 8 inches give 11520 units, and a row of exactly 11520 still fits. The cap also keeps the
// conversion defined, as a double too large for the integer type must not be cast to it.
std::uint64_t CarriageUnits(double carriage_inches) {
  const double units = std::floor(carriage_inches * kUnitsPerInch);
  // Past 2^63 units no row is wider: it would not fit in memory.
  return units < 0x1p63 ? static_cast<std::uint64_t>(units) : std::uint64_t{1} << 63;
}

// Expects a row already found too wide, with at least one barcode, since the widths are divided by
// the count. With 8 inches (11520 units), a margin of 720 and four barcodes in 15120 units of
// bars, each takes 3600, and (11520 - 720) / 3600 gives 3.
int BarcodesThatFit(RowWidth row, int barcodes, std::uint64_t margin_units,
                    double carriage_inches) {
  const double carriage = carriage_inches * kUnitsPerInch;
  const double count = barcodes;
  // Each barcode with the margin after it, and its text field.
  // No bar line (H below 1): the text line alone.
  const double bars_each =
      row.bars > margin_units ? static_cast<double>(row.bars - margin_units) / count : 0;
  // The left margin is not taken off here: the text line's whole width is shared among the
  // barcodes.
  const double text_each = static_cast<double>(row.text) / count;
  double fit = count;
  if (bars_each > 0)
    fit = std::min(fit, (carriage - static_cast<double>(margin_units)) / bars_each);
  // Bars and text are separate lines of the row, so the tighter of the two limits decides.
  if (text_each > 0) fit = std::min(fit, carriage / text_each);
  // A margin wider than the carriage makes fit negative, which counts as 0. As fit starts at the
  // barcode count and only shrinks, the cast to int stays in range.
  const int whole = fit > 0 ? static_cast<int>(std::floor(fit)) : 0;
  return std::min(whole, barcodes - 1);  // the row itself does not fit
}

namespace warning {

Warning NoSeparator(std::string_view file, std::size_t data_line) {
  return InFile(file,
                "the first 11 lines were read as parameter lines: none of them is the "
                "separator (ten asterisks), so the data begin at line " +
                    std::to_string(data_line));
}

// The file's printer type appears twice as an E switch, as the cause and as the remedy; set_up_for
// only names the set the printer was already prepared for.
Warning CommandSetOfFile(std::string_view file, std::int16_t printerType, std::int16_t set_up_for) {
  // Appended, not added to the literal: g++ 12 warns falsely of overlapping copies there.
  std::string type(1, 'E');
  type.append(std::to_string(printerType));
  return InFile(file, type + " selects " + CommandSetName(printerType) +
                          " graphics, but the set-up was sent for " + CommandSetName(set_up_for) +
                          " before the file was read: put " + type + " on the command line");
}

// Names just the switches at fault: H0 with N0 gives "H0 N0: ...", a good height with N0 gives
// "N0: ...". Call it only when PrintsNothingScannable holds, which makes the same two tests;
// otherwise the text would begin with the colon.
std::string NothingScannable(const Settings& settings) {
  std::string switches;
  if (LayoutOf(settings).bar_lines == 0)
    switches.append("H").append(std::to_string(settings.barHeightLines));
  if (settings.narrowDots == 0) switches += switches.empty() ? "N0" : " N0";
  return switches + ": the bars print nothing a scanner can read (H and N must be 1 or more)";
}

Warning StartStopInDatum(const WarningPlace& place, std::string_view datum) {
  return AboutDatum(place, datum,
                    "* is Code 39's start/stop character: the barcode does not scan as one");
}

Warning ControlBytesInText(const WarningPlace& place, std::string_view datum) {
  std::string words = "control bytes printed as blanks in the text line:";
  // Each byte goes through SafeText by itself, so that the list shows them apart, with a blank
  // before each.
  for (const char byte : ControlBytesOf(datum)) words.append(" ").append(SafeText({&byte, 1}));
  return AboutDatum(place, datum, std::move(words));
}

Warning NulBytesLeftOut(const WarningPlace& place, std::string_view datum) {
  return AboutDatum(place, datum,
                    "NUL bytes (\\x00) in the item, left out of the bars and the text line");
}

Warning NoData(const WarningPlace& place) {
  // An empty place means the single barcode, where "once a run" and the count of other items would
  // make no sense.
  if (place == WarningPlace{}) return At(place, "the barcode has no data (the datum is empty)");
  return At(place,
            "the item is empty: its barcode has no data (once a run; the others are counted)");
}

Warning QuietZone(const WarningPlace& place, int margin) {
  return At(place,
            "the barcodes are closer together than Code 39's quiet zone (ten narrow elements): a "
            "scanner may not read them; K" +
                std::to_string(margin) + " leaves one");
}

Warning WiderThanCarriage(const WarningPlace& place, RowWidth row, double carriage_inches,
                          std::optional<int> fit) {
  // The wider of the two lines, the same measure that WiderThan tests.
  const double inches = static_cast<double>(std::max(row.bars, row.text)) / kUnitsPerInch;
  std::string words = std::string(fit ? "the row is " : "the barcode is ") +
                      Inches(inches, "%.2f") + " inches wide, wider than the carriage (" +
                      Inches(carriage_inches, "%g") + " inches, KELDO_CARRIAGE)";
  // Without fit the text speaks of one barcode and suggests nothing. A fit of 0 says that no R
  // would help, and a fit of 3 adds "R3 fits".
  if (fit && *fit < 1) words += ": even one barcode a row is wider";
  if (fit && *fit >= 1) words += ": R" + std::to_string(*fit) + " fits";
  return At(place, std::move(words));
}

// The default named here is also the one RunState starts with, and Run::Sequence leaves it in
// place when the setting cannot be read.
std::string UnknownCarriage(std::string_view setting) {
  return "KELDO_CARRIAGE=" + SafeText(setting) + ": not a positive number of inches, the " +
         "carriage is " + Inches(kDefaultCarriageInches, "%g") + " inches";
}

std::string UnknownLength(std::string_view name, std::string_view setting) {
  // The name selects both the sample lengths and the consequence; any name but kRowPitch gets the
  // page length's wording.
  const bool pitch = name == kRowPitch;
  return std::string(name) + "=" + SafeText(setting) + ": not a length in inches (such as " +
         (pitch ? "1.5, 1-7/16 or 23/16): the rows follow one another"
                : "11 or 12): the rows take no heed of the folds");
}

std::string PitchShorterThanRow(std::string_view setting, int row_lines) {
  return std::string(kRowPitch) + "=" + SafeText(setting) + ": shorter than a row of " +
         std::to_string(row_lines) + " lines: the rows follow one another; " +
         Inches(row_lines / 8.0, "%g") + " inches is the shortest pitch that fits";
}

// With label set, the pitch is what does not fit the form, and row_lines is not used. Otherwise a
// row of 20 lines is shown with its height, 2.5 inches.
std::string FormShorterThanRow(std::string_view setting, int row_lines, bool label) {
  return std::string(kPageLength) + "=" + SafeText(setting) + ": shorter than " +
         (label ? std::string("a label (KELDO_ROW_PITCH)")
                : "a row of " + std::to_string(row_lines) + " lines (" +
                      Inches(row_lines / 8.0, "%g") + " inches)") +
         ": the rows take no heed of the folds";
}

std::string CsvWithoutColumn() {
  return "KELDO_CSV_HEADER and KELDO_CSV_COUNT take effect with KELDO_CSV_COLUMN only: the data "
         "file is read as a data file";
}

}  // namespace warning

}  // namespace keldo
