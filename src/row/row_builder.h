#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "barcode/code39_encoder.h"
#include "barcode/code39_options.h"
#include "barcode/code39_symbols.h"
#include "barcode/symbol_table.h"
#include "printer/field_width.h"
#include "printer_commands/command_set.h"
#include "printer_commands/graphics.h"
#include "row/row.h"
#include "settings/settings.h"

namespace keldo {

// Builds rows of barcodes side by side for one run's settings (those after the data file's
// header): each barcode's text field and bars, the margins, and the row's width, summed from what
// is appended and never read back from the bytes. A row is Start and its left margin
// (AddMargin), then for each datum its text field (AddText) and its bars (DrawKnown, else
// DrawBars), in file mode a margin after each, then Built. The steps are apart so that the
// caller can warn about a datum between them, in the order its failures come. The row's storage
// is kept from row to row: no allocation per row or item.
class RowBuilder {
 public:
  RowBuilder(const Settings& settings, const Code39Options& code39, const SymbolTable& symbols,
             BarcodeEncoder& encoder);

  // A new row: no fields, no bars, no margin yet.
  void Start() {
    row_.text.clear();
    row_.bars.clear();
    row_.barcodes = 0;
    dots_ = 0;
    margin_cells_ = 0;
  }
  // The usual datum's bars, when that is sure: no Code 39 option, and every symbol kept already
  // (so that nothing in it is left out and nothing can fail). Whether they were drawn; nothing
  // changes when not.
  bool DrawKnown(std::string_view datum) {
    if (counts_symbols_) return false;
    const std::optional<std::uint64_t> dots =
        encoder_.EncodeIfKnown(datum, narrow_dots_, commands_, row_.bars);
    if (!dots) return false;
    Drew(*dots);
    return true;
  }
  // The datum's text field; known: its bars were drawn by DrawKnown, so every byte is a Code 39
  // character. Whether control bytes were printed as blanks. A field wider than 16 bits ends the
  // run with error 6, a text line past the string limit with 14.
  bool AddText(std::string_view datum, bool known) {
    const std::int16_t columns =
        field_widths_.Width(narrow_dots_, margin_columns_,
                            counts_symbols_ ? CountCarriedSymbols(datum, code39_) : datum.size());
    if (known) {
      AppendTextFieldOfSymbols(columns, datum, row_.text);
      return false;
    }
    return AppendTextField(columns, datum, row_.text);
  }
  // Any datum's bars under the run's Code 39 options. A negative narrowDots ends the run with
  // error 5, a bar line past the string limit with 14.
  void DrawBars(std::string_view datum) {
    Drew(encoder_.EncodeData(symbols_, datum, narrow_dots_, commands_, row_.bars, code39_));
  }
  // The margin blanks before the first barcode and, in file mode, after each. A negative margin
  // ends the run with error 5, a bar line past the string limit with 14.
  void AddMargin() {
    AppendBlanks(margin_columns_, row_.bars);
    margin_cells_ += static_cast<std::uint64_t>(margin_columns_);
  }
  // The row as built so far, with its width; it stays as it is until the next Start.
  Row& Built() {
    row_.width = {
        .bars = row_.layout.bar_lines == 0 ? 0 : margin_cells_ * kCellUnits + dots_ * dot_units_,
        .text = row_.layout.text_line ? row_.text.size() * kCellUnits : 0};
    return row_;
  }

 private:
  void Drew(std::uint64_t dots) {
    dots_ += dots;
    ++row_.barcodes;
  }

  const SymbolTable& symbols_;
  BarcodeEncoder& encoder_;
  const Code39Options code39_;
  const bool counts_symbols_;  // the options make a datum's symbols other than its bytes
  const CommandSet& commands_;
  const std::int16_t narrow_dots_;
  const std::int16_t margin_columns_;
  const std::uint64_t dot_units_;
  FieldWidthsByLength field_widths_;
  Row row_;
  std::uint64_t dots_ = 0;          // the columns of dots of the row's barcodes
  std::uint64_t margin_cells_ = 0;  // the margin blanks in its bar line
};

}  // namespace keldo
