#include "barcode/symbol_table.h"

namespace keldo {
namespace {

// The Code 39 symbology: the patterns of 1-9, 0, A-Z, "-", ".", blank, "*" (start/stop), "$", "/",
// "+", "%", ten to a line, then the sentinel END, then the alphabet in the same order.
constexpr std::string_view kBuiltInText =
    "100100001,001100001,101100000,000110001,100110000,001110000,000100101,100100100,001100100,"
    "000110100\n"
    "100001001,001001001,101001000,000011001,100011000,001011000,000001101,100001100,001001100,"
    "000011100\n"
    "100000011,001000011,101000010,000010011,100010010,001010010,000000111,100000110,001000110,"
    "000010110\n"
    "110000001,011000001,111000000,010010001,110010000,011010000,010000101,110000100,011000100,"
    "010010100\n"
    "010101000,010100010,010001010,000101010,END\n"
    "\"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%\"\n";

// Reads the items of the built-in text: blanks before an item are skipped, a quoted item keeps
// its blanks, commas and line ends separate items.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  std::string Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    std::string item;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      item = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
    } else {
      const std::size_t end = text_.find_first_of(",\n", pos_);
      item = std::string(text_.substr(pos_, end - pos_));
      pos_ = end;
    }
    if (pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == '\n')) ++pos_;
    return item;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

SymbolTable LoadSymbolTable() {
  SymbolTable table;
  ItemReader reader(kBuiltInText);
  std::size_t index = 0;
  for (std::string item = reader.Next(); item != "END"; item = reader.Next()) {
    table.patterns[index++] = std::move(item);
  }
  table.alphabet = reader.Next();
  return table;
}

std::string_view LookupPattern(const SymbolTable& table, char character) {
  const std::size_t position = table.alphabet.find(character);
  if (position == std::string::npos) return {};
  return table.patterns[position];
}

}  // namespace keldo
