#pragma once

#include <string>
#include <string_view>

namespace keldo {

// The languages of keldo's page.
enum class PageLanguage { kEnglish, kJapanese };

// The page's language for a browser's Accept-Language header (RFC 9110: tags with optional
// q-values): the most wanted of English and Japanese, the first listed of equal weight; English
// when the header names neither (or is absent).
PageLanguage LanguageOf(std::string_view accept_language);

// The texts of keldo's page. Those with {} take one value in its place.
struct PageTexts {
  std::string_view language_tag;  // the html element's lang
  std::string_view title;
  std::string_view intro;
  std::string_view printer;
  std::string_view no_printer;
  std::string_view data;
  std::string_view data_hint;
  std::string_view file;
  std::string_view file_hint;
  std::string_view options;
  std::string_view preview;
  std::string_view print;
  std::string_view preview_heading;
  std::string_view page_image;  // {}: the page's number
  std::string_view more_pages;  // {}: how many
  std::string_view read_back;   // {}: the number of barcodes
  std::string_view read_nothing;
  std::string_view decoders_disagree;
  std::string_view preview_failed;  // {}: keldo-preview's exit status
  std::string_view no_preview_program;
  std::string_view csv_not_previewed;
  std::string_view warnings;
  std::string_view error;
  std::string_view keldo_ended;  // {}: the run's exit status
  std::string_view refused_token;
  std::string_view no_data;
  std::string_view both_data;
  std::string_view unknown_printer;   // {}: the name given
  std::string_view too_large;         // {}: the limit
  std::string_view no_length;         // {}: the limit
  std::string_view line_too_long;     // {}: the limit
  std::string_view not_whole_number;  // {}: the option's label; then the value and range follow
  std::string_view not_keyword;       // {}: the option's label
  std::string_view not_data;
  std::string_view print_failed;
  std::string_view jobs_title;
  std::string_view jobs_none;
  std::string_view job_id;
  std::string_view job_printer;
  std::string_view job_name;
  std::string_view job_state;
  std::string_view job_message;
  std::string_view state_pending;
  std::string_view state_held;
  std::string_view state_processing;
  std::string_view state_stopped;
  std::string_view state_canceled;
  std::string_view state_aborted;
  std::string_view state_completed;
};

const PageTexts& TextsOf(PageLanguage language);

// A text with its {} replaced by the value (the text as it is without one).
std::string Filled(std::string_view text, std::string_view value);

}  // namespace keldo
