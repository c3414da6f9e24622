/*
 * Supplies the English and Japanese texts of the web pages from two tables: the printer options
 * with their English labels, and kLabels with the rest. LabelOf joins the two for a single key,
 * and BuildStrings uses it to write a whole strings file for a language. StringsOf keeps both
 * finished files, and AddKeldoStrings hands them to the PAPPL system.
 */
#include "printer_app/labels.h"

#include "printer_app/printer_options.h"

namespace keldo {
namespace {

// The options' values, the drivers, the media source and keldo's own media. The options' own
// English names are their labels in kPrinterOptions; their Japanese names are the first entries
// here. PAPPL's own strings, loaded first, win for the keys they hold (the PWG media sizes and
// types): those are not here.
constexpr Label kLabels[] = {
    {"keldo-bar-height", {}, "バーの高さ（プリンタの行数）"},
    {"keldo-narrow-width", {}, "細いエレメントの幅（ドット）"},
    {"keldo-show-digits", {}, "バーの上の文字の行（1: 印字する）"},
    {"keldo-margin", {}, "左の余白（桁）"},
    {"keldo-codes-per-row", {}, "1 行のバーコードの数（0: 入るだけ）"},
    {"keldo-escp-setup", {}, "ESC/P の初期設定"},
    {"keldo-check-character", {}, "チェックキャラクタ"},
    {"keldo-full-ascii", {}, "フルアスキー"},
    {"keldo-data-encoding", {}, "データファイルの文字コード"},
    {"keldo-csv-column", {}, "CSV の列（番号、または見出し行の名前）"},
    {"keldo-csv-header", {}, "CSV の見出し行（on: 読み飛ばす）"},
    {"keldo-csv-count", {}, "CSV の 1 行あたりのラベルの数（数、またはそれを持つ列）"},
    {"keldo-escp-setup.japanese", "Japanese", "日本語"},
    {"keldo-escp-setup.western", "Western", "欧文"},
    {"keldo-check-character.none", "None", "なし"},
    {"keldo-check-character.mod43", "Modulus 43", "モジュラス 43"},
    {"keldo-full-ascii.off", "Off", "使わない"},
    {"keldo-full-ascii.on", "On", "使う"},
    {"keldo-data-encoding.cp932", "Shift_JIS (CP932)", "シフト JIS（CP932）"},
    {"keldo-data-encoding.utf-8", "UTF-8", "UTF-8"},
    {"keldo-data-encoding.euc-jp", "EUC-JP", "EUC-JP"},
    {"keldo-csv-header.off", "Off", "ない"},
    {"keldo-csv-header.on", "On", "ある"},
    {"NEC PC-PR (keldo barcodes)", "NEC PC-PR (keldo barcodes)", "NEC PC-PR（keldo バーコード）"},
    {"Epson ESC/P (keldo barcodes)", "Epson ESC/P (keldo barcodes)",
     "Epson ESC/P（keldo バーコード）"},
    {"media-source.tractor", "Tractor feed", "トラクタ送り"},
    {"media.na_fanfold-eur_8.5x12in", "Fanfold forms, 12 in (rows kept in each)",
     "連続用紙 12 インチ（行を各ページに収める）"},
    {"media.oe_fanfold-form_14.875x11in", "Fanfold forms, 11 in (rows kept in each)",
     "連続用紙 11 インチ（行を各ページに収める）"},
    {"media.oe_continuous-label_4x1in", "Continuous labels, 1 in pitch",
     "連続ラベル ピッチ 1 インチ"},
    {"media.oe_continuous-label_4x1.4375in", "Continuous labels, 1 7/16 in pitch",
     "連続ラベル ピッチ 1 7/16 インチ"},
    {"media.oe_continuous-label_4x1.5in", "Continuous labels, 1 1/2 in pitch",
     "連続ラベル ピッチ 1 1/2 インチ"},
    {"media.oe_continuous-label_4x2in", "Continuous labels, 2 in pitch",
     "連続ラベル ピッチ 2 インチ"},
    {"media.oe_continuous-label_4x3in", "Continuous labels, 3 in pitch",
     "連続ラベル ピッチ 3 インチ"},
};

// May be empty: the option entries of kLabels hold no English text, which LabelOf then takes from
// the option.
std::string_view TextOf(const Label& label, LabelLanguage language) {
  return language == LabelLanguage::kJapanese ? label.japanese : label.english;
}

// Empty for a key that is no option's name, which BuildStrings also uses to tell the two kinds of
// key apart.
std::string_view OptionLabelOf(std::string_view key) {
  for (const PrinterOption& option : kPrinterOptions) {
    if (option.name == key) return option.label;
  }
  return {};
}

// Works byte by byte on UTF-8: the bytes of a multi-byte character are all 0x80 or above, so none
// of them can be mistaken for a quote or a backslash.
void AppendEscaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    if (c == '"' || c == '\\') line.push_back('\\');
    line.push_back(c);
  }
}

// The options come first, in their own order, then the entries of kLabels that are not options. A
// key without text in the language gets no line.
std::string BuildStrings(LabelLanguage language) {
  std::string text;
  for (const PrinterOption& option : kPrinterOptions) {
    const std::string_view value = LabelOf(option.name, language);
    if (!value.empty()) text += StringsLine(option.name, value);
  }
  for (const Label& label : kLabels) {
    const std::string_view value = TextOf(label, language);
    // An option with a label was already handled by the first loop; without this test keldo-margin
    // would get two lines in the Japanese file.
    if (!value.empty() && OptionLabelOf(label.key).empty()) text += StringsLine(label.key, value);
  }
  return text;
}

}  // namespace

// Takes the first entry with exactly this key. For keldo-margin in English that entry is empty, so
// the option's own label is returned; a key found in neither table gives an empty view.
std::string_view LabelOf(std::string_view key, LabelLanguage language) {
  for (const Label& label : kLabels) {
    if (label.key != key) continue;
    const std::string_view text = TextOf(label, language);
    // Only English falls back to the option's label. A missing Japanese text stays empty, so
    // English never appears in the Japanese file.
    return text.empty() && language == LabelLanguage::kEnglish ? OptionLabelOf(key) : text;
  }
  return language == LabelLanguage::kEnglish ? OptionLabelOf(key) : std::string_view();
}

// The language tags must match the texts: each resource is registered under the language its
// strings were built for.
void AddKeldoStrings(pappl_system_t* system) {
  papplSystemAddStringsData(system, "/en.strings", "en", StringsOf(LabelLanguage::kEnglish));
  papplSystemAddStringsData(system, "/ja.strings", "ja", StringsOf(LabelLanguage::kJapanese));
}

// The first call builds both languages, whichever is asked for, and C++ makes that initialization
// safe between threads. The strings are never changed afterwards, so the returned pointers stay
// valid.
const char* StringsOf(LabelLanguage language) {
  static const std::string kEnglish = BuildStrings(LabelLanguage::kEnglish);
  static const std::string kJapanese = BuildStrings(LabelLanguage::kJapanese);
  return (language == LabelLanguage::kJapanese ? kJapanese : kEnglish).c_str();
}

// Key and text are both escaped: the text 5" form is written as "5\" form", so its quote does not
// end the string early. The line ends with a semicolon and a line feed, so lines can simply be
// joined.
std::string StringsLine(std::string_view key, std::string_view text) {
  std::string line = "\"";
  AppendEscaped(line, key);
  line += "\" = \"";
  AppendEscaped(line, text);
  line += "\";\n";
  return line;
}

}  // namespace keldo
