#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keldo {

// A medium the printers offer, and keldo's label setting it stands for: continuous labels give
// their label pitch (KELDO_ROW_PITCH), fanfold forms their length (KELDO_PAGE_LENGTH), so that no
// row crosses a label's edge or a form's fold. Plain continuous paper and cut sheets set neither,
// and print as keldo does without them.
struct Medium {
  const char* name;  // PWG self-describing name
  int width;         // hundredths of millimetres, as PAPPL holds sizes
  int length;
  const char* row_pitch;    // KELDO_ROW_PITCH, or null
  const char* page_length;  // KELDO_PAGE_LENGTH, or null
};

// The first is the printers' default, which keeps every byte of a job as keldo's own.
inline constexpr Medium kMedia[] = {
    {"na_fanfold-us_11x14.875in", 27940, 37782, nullptr, nullptr},
    {"iso_a4_210x297mm", 21000, 29700, nullptr, nullptr},
    {"na_fanfold-eur_8.5x12in", 21590, 30480, nullptr, "12"},
    {"oe_fanfold-form_14.875x11in", 37782, 27940, nullptr, "11"},
    {"oe_continuous-label_4x1in", 10160, 2540, "1", nullptr},
    {"oe_continuous-label_4x1.4375in", 10160, 3651, "1-7/16", nullptr},
    {"oe_continuous-label_4x1.5in", 10160, 3810, "1-1/2", nullptr},
    {"oe_continuous-label_4x2in", 10160, 5080, "2", nullptr},
    {"oe_continuous-label_4x3in", 10160, 7620, "3", nullptr},
};

// The range of custom sizes (PAPPL's custom_min_ and custom_max_ media names).
inline constexpr const char* kCustomMinimum = "custom_min_1x0.25in";
inline constexpr const char* kCustomMaximum = "custom_max_15x22in";

// The media type that makes a custom size a label: its length is then the label pitch, else the
// length of a fanfold form.
inline constexpr const char* kLabelMediaType = "labels";

// keldo's settings for a job's medium: a medium of the list by its name; any other size (a custom
// size, whatever name PAPPL gives it from its dimensions) by its exact length and the type.
std::vector<std::pair<std::string, std::string>> MediaSettingsOf(std::string_view size_name,
                                                                 int length, std::string_view type);

}  // namespace keldo
