#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
// (AddMargin), then for each datum Take, its text field (AddText) and its bars (DrawKnown, else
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
    drawn_bytes_ = 0;
    margins_ = 0;
  }
  // The next datum, for the steps below; it stays in the caller's storage until the next Take.
  // Under the Code 39 options its symbols are worked out here, once.
  void Take(std::string_view datum) {
    datum_ = datum;
    if (carrier_) [[unlikely]] {
      symbols_.clear();
      carried_ = carrier_->Append(datum, symbols_);
    }
  }
  // The usual datum's bars, when that is sure: every symbol is kept already (so that nothing in
  // it is left out and nothing can fail). Whether they were drawn; nothing changes when not.
  bool DrawKnown() {
    const std::string_view symbols = Symbols();
    if (!encoder_.EncodeIfKnown(symbols, known_key_, row_.bars)) return false;
    ++row_.barcodes;
    return true;
  }
  // The datum's text field; known: its bars were drawn by DrawKnown. Whether control bytes were
  // printed as blanks. A field wider than 16 bits ends the run with error 6, a text line past
  // the string limit with 14.
  bool AddText(bool known) {
    const std::int16_t columns = field_widths_.Width(narrow_dots_, margin_columns_,
                                                     carrier_ ? carried_.symbols : datum_.size());
    // Drawn from kept symbols, every byte is a Code 39 character, unless full ASCII drew it.
    if (known && !full_ascii_) {
      AppendTextFieldOfSymbols(columns, datum_, row_.text);
      return false;
    }
    return AppendTextField(columns, datum_, row_.text);
  }
  // Any datum's bars. A negative narrowDots ends the run with error 5, a bar line past the
  // string limit with 14.
  void DrawBars() {
    const std::size_t start = row_.bars.size();
    // The carried symbols hold no Shift-JIS pair: kLeftOutByte stands for each byte.
    dots_ += encoder_.EncodeData(table_, Symbols(), narrow_dots_, commands_, row_.bars);
    drawn_bytes_ += row_.bars.size() - start;
    ++row_.barcodes;
  }
  // The margin blanks before the first barcode and, in file mode, after each. A negative margin
  // ends the run with error 5, a bar line past the string limit with 14.
  void AddMargin() {
    AppendBlanks(margin_columns_, row_.bars);
    ++margins_;
  }
  // The row as built so far, with its width; it stays as it is until the next Start.
  Row& Built() {
    // The rest of the bar line is what DrawKnown copied: whole kept symbols, each as long and as
    // wide as the encoder's start/stop symbol. Counted here, once a row, not once a datum.
    const std::uint64_t copied = row_.bars.size() - margins_ * margin_bytes_ - drawn_bytes_;
    const std::uint64_t known_symbols = copied == 0 ? 0 : copied / encoder_.KnownSymbolBytes();
    const std::uint64_t dots = dots_ + known_symbols * encoder_.KnownSymbolDots();
    row_.width = {
        .bars = row_.layout.bar_lines == 0 ? 0 : margins_ * margin_units_ + dots * dot_units_,
        .text = row_.layout.text_line ? row_.text.size() * kCellUnits : 0};
    return row_;
  }

 private:
  // What the bars carry: the datum's bytes, or under the options its carried symbols.
  std::string_view Symbols() const { return carrier_ ? std::string_view(symbols_) : datum_; }

  const SymbolTable& table_;
  BarcodeEncoder& encoder_;
  const bool full_ascii_;
  std::optional<SymbolCarrier> carrier_;  // with the options on only
  const CommandSet& commands_;
  const std::int16_t narrow_dots_;
  const std::int16_t margin_columns_;
  const std::uint64_t dot_units_;
  const std::uint64_t margin_units_;  // of one margin; a negative one ends the run first
  const std::uint64_t margin_bytes_;  // of one margin
  const std::uint32_t known_key_;     // the encoder's KnownKey of these bars
  FieldWidthsByLength field_widths_;
  Row row_;
  std::uint64_t dots_ = 0;         // the columns of dots of the barcodes DrawBars drew
  std::uint64_t drawn_bytes_ = 0;  // the bytes DrawBars appended
  std::uint64_t margins_ = 0;      // the margins in its bar line
  std::string_view datum_;
  PrintLine symbols_;  // under the options: the datum's carried symbols
  SymbolCarrier::Carried carried_;
};

}  // namespace keldo
