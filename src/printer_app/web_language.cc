/*
 * Chooses the language of keldo's page from the browser's header and holds the page's texts in
 * that language. LanguageOf walks the header's entries, has each tag matched to a language and
 * each parameter list turned into a weight, and keeps the heaviest match. TextsOf then gives the
 * constant table of that language, and Filled puts a value into a text that has a place for one.
 * Nothing here changes after the program starts, so the functions share no mutable state.
 */
#include "printer_app/web_language.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace keldo {
namespace {

// Takes off spaces and tabs only, the optional whitespace of HTTP headers. The result is a view
// into the same characters, so it lives no longer than the header text.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The weight of one entry of the header ("ja-JP;q=0.8"): 1 unless a q parameter gives another;
// an unreadable q counts as 0, as a tag the browser does not want.
double WeightOf(std::string_view parameters) {
  double weight = 1;
  while (!parameters.empty()) {
    // Without a further semicolon end is npos, and substr then takes all that is left.
    const std::size_t end = parameters.find(';');
    const std::string_view parameter = Trimmed(parameters.substr(0, end));
    if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
      const std::string_view value = parameter.substr(2);
      // from_chars writes straight into weight but leaves it alone when nothing can be read, so
      // the check below must set 0 itself. With "0.8" it stops at the end and 0.8 stands; with
      // "0.8x" it stops before the x and the weight becomes 0, as it does for an empty value.
      const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), weight);
      if (error != std::errc() || stop != value.data() + value.size()) weight = 0;
    }
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
  return weight;
}

// Only the part before the first hyphen counts, in either case of letters: "JA-jp" gives Japanese.
// A part that is not two characters long, such as "*" or "eng", gives no language, so the caller
// passes the entry over.
std::optional<PageLanguage> PageLanguageOfTag(std::string_view tag) {
  const std::string_view primary = tag.substr(0, tag.find('-'));
  if (primary.size() != 2) return std::nullopt;
  // tolower is undefined for a negative char, hence the cast to unsigned char before the call.
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(primary[0])));
  const char second = static_cast<char>(std::tolower(static_cast<unsigned char>(primary[1])));
  if (first == 'j' && second == 'a') return PageLanguage::kJapanese;
  if (first == 'e' && second == 'n') return PageLanguage::kEnglish;
  return std::nullopt;
}

// Designated initializers must follow the order in which PageTexts declares its fields. A field
// left out here would compile and show as an empty text, so a new field needs an entry in both
// tables. A text should hold {} once at most, since Filled replaces only the first.
constexpr PageTexts kEnglish = {
    .language_tag = "en",
    .title = "Print barcodes",
    .intro =
        "Type or paste a list, one datum a line, or choose a keldo data file or a CSV "
        "file; choose the printer and keldo's options; preview the page, then print it.",
    .printer = "Printer",
    .no_printer = "There is no printer yet: add one on the Printers page first.",
    .data = "Data (one datum a line)",
    .data_hint = "Each line is printed as one barcode, as typed.",
    .file = "Or a file",
    .file_hint = "A keldo data file, a list with one datum a line, or a CSV file.",
    .options = "Options",
    .preview = "Preview",
    .print = "Print",
    .preview_heading = "Preview",
    .page_image = "Page {} as keldo-preview draws it",
    .more_pages = "{} more pages are not shown.",
    .read_back = "{} barcodes read back by both decoders.",
    .read_nothing = "No barcode was read back from the pages.",
    .decoders_disagree = "The two decoders disagree, or only one of them read a barcode.",
    .preview_failed = "keldo-preview could not draw the pages (exit status {}).",
    .no_preview_program =
        "keldo-preview is not installed, so no preview can be shown (Debian: the keldo-preview "
        "package). Printing works without it.",
    .csv_not_previewed = "A CSV file is not previewed here; Print sends it to the printer.",
    .warnings = "Warnings",
    .error = "Error",
    .keldo_ended = "keldo ended with status {}.",
    .refused_token =
        "The form was refused: its session token is missing or out of date. Load "
        "the page again and send it from there.",
    .no_data = "Type a list or choose a file first.",
    .both_data = "Type a list or choose a file, not both.",
    .unknown_printer = "There is no printer named {}.",
    .too_large =
        "The data are larger than the page takes ({}): nothing was printed. Send a "
        "larger file as an IPP job (lp, ipptool).",
    .no_length =
        "The request did not give its size, so it was not read (the page takes up to "
        "{}): nothing was printed.",
    .line_too_long = "A line is longer than keldo reads ({}): nothing was printed.",
    .not_whole_number = "{}: the value is not a whole number within its range.",
    .not_keyword = "{}: the value is not one of its choices.",
    .not_data = "The file is neither a keldo data file nor a list of lines.",
    .print_failed = "The job could not be created.",
    .jobs_title = "Barcode jobs",
    .jobs_none = "No job yet.",
    .job_id = "Job",
    .job_printer = "Printer",
    .job_name = "Name",
    .job_state = "State",
    .job_message = "Message",
    .state_pending = "pending",
    .state_held = "held",
    .state_processing = "processing",
    .state_stopped = "stopped",
    .state_canceled = "canceled",
    .state_aborted = "aborted",
    .state_completed = "completed",
};

// The {} may stand elsewhere in the sentence than in the English text, but it must be present in
// the same fields: Filled gives a text without it back unchanged, and the value would be lost from
// the message.
constexpr PageTexts kJapanese = {
    .language_tag = "ja",
    .title = "バーコード印刷",
    .intro =
        "データを1行に1件ずつ入力するか貼り付けるか、keldo のデータファイルまたは CSV "
        "ファイルを選び、プリンターと keldo のオプションを選んで、プレビューしてから印刷します。",
    .printer = "プリンター",
    .no_printer = "プリンターがまだありません。先にプリンターのページで追加してください。",
    .data = "データ（1行に1件）",
    .data_hint = "各行が入力したとおりに1つのバーコードとして印刷されます。",
    .file = "またはファイル",
    .file_hint = "keldo のデータファイル、1行に1件のリスト、または CSV ファイル。",
    .options = "オプション",
    .preview = "プレビュー",
    .print = "印刷",
    .preview_heading = "プレビュー",
    .page_image = "keldo-preview が描いた {} ページ目",
    .more_pages = "ほかに {} ページあります（表示していません）。",
    .read_back = "両方のデコーダーが {} 個のバーコードを読み取りました。",
    .read_nothing = "ページからバーコードを読み取れませんでした。",
    .decoders_disagree = "2つのデコーダーの読み取りが一致しないか、片方だけが読み取りました。",
    .preview_failed = "keldo-preview がページを描けませんでした（終了ステータス {}）。",
    .no_preview_program =
        "keldo-preview がインストールされていないため、プレビューを表示できません（Debian: "
        "keldo-preview パッケージ）。印刷はできます。",
    .csv_not_previewed = "CSV ファイルはここではプレビューしません。印刷でプリンターに送ります。",
    .warnings = "警告",
    .error = "エラー",
    .keldo_ended = "keldo は終了ステータス {} で終了しました。",
    .refused_token =
        "フォームは受け付けられませんでした。セッショントークンがないか古くなっています。"
        "ページを読み込み直して、そこから送ってください。",
    .no_data = "先にデータを入力するか、ファイルを選んでください。",
    .both_data = "データの入力かファイルか、どちらか一方にしてください。",
    .unknown_printer = "{} という名前のプリンターはありません。",
    .too_large =
        "データがこのページで受け付ける大きさ（{}）を超えています。何も印刷していません。"
        "大きなファイルは IPP のジョブ（lp、ipptool）で送ってください。",
    .no_length =
        "要求が大きさを示していないため読みませんでした（このページで受け付けるのは {} まで）。"
        "何も印刷していません。",
    .line_too_long = "keldo が読める長さ（{}）を超える行があります。何も印刷していません。",
    .not_whole_number = "{}: 値が範囲内の整数ではありません。",
    .not_keyword = "{}: 値が選択肢のどれでもありません。",
    .not_data = "ファイルは keldo のデータファイルでも行のリストでもありません。",
    .print_failed = "ジョブを作成できませんでした。",
    .jobs_title = "バーコードのジョブ",
    .jobs_none = "ジョブはまだありません。",
    .job_id = "ジョブ",
    .job_printer = "プリンター",
    .job_name = "名前",
    .job_state = "状態",
    .job_message = "メッセージ",
    .state_pending = "待機中",
    .state_held = "保留",
    .state_processing = "処理中",
    .state_stopped = "停止",
    .state_canceled = "取り消し",
    .state_aborted = "中止",
    .state_completed = "完了",
};

}  // namespace

PageLanguage LanguageOf(std::string_view accept_language) {
  PageLanguage chosen = PageLanguage::kEnglish;
  // Starting at 0 with a strict comparison below does two things: an entry with q=0 is not chosen,
  // and of two equal weights the earlier one stays. For "fr, ja;q=0.8, en;q=0.5", fr matches no
  // language, ja raises best to 0.8, en does not exceed it, and the page is Japanese.
  double best = 0;
  while (!accept_language.empty()) {
    const std::size_t end = accept_language.find(',');
    const std::string_view entry = accept_language.substr(0, end);
    const std::size_t semicolon = entry.find(';');
    const std::string_view tag = Trimmed(entry.substr(0, semicolon));
    // An entry without parameters weighs 1, the default of the header's q-value.
    const double weight =
        semicolon == std::string_view::npos ? 1 : WeightOf(entry.substr(semicolon + 1));
    const std::optional<PageLanguage> language = PageLanguageOfTag(tag);
    if (language && weight > best) {
      chosen = *language;
      best = weight;
    }
    // The last entry has no comma after it; going on would add 1 to npos, wrap to 0 and remove
    // nothing, and the loop would not end.
    if (end == std::string_view::npos) break;
    accept_language.remove_prefix(end + 1);
  }
  return chosen;
}

// The reference is to a constant that lives as long as the program, so callers may keep it. A
// value other than Japanese gets English.
const PageTexts& TextsOf(PageLanguage language) {
  return language == PageLanguage::kJapanese ? kJapanese : kEnglish;
}

// The value is not searched in turn, so a {} inside it stays as it is. In "Page {} as
// keldo-preview draws it" the mark is at 5; with "3" the result is the first 5 characters, "3",
// and the text from 7 on.
std::string Filled(std::string_view text, std::string_view value) {
  const std::size_t at = text.find("{}");
  if (at == std::string_view::npos) return std::string(text);
  std::string filled(text.substr(0, at));
  filled.append(value).append(text.substr(at + 2));
  return filled;
}

}  // namespace keldo
