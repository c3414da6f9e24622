#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keldo {

// What a queue option stands for: one of keldo's switches, or one of its environment settings.
enum class OptionTarget { kSwitch, kEnvironment };

// A choice of an option that stands for another value of keldo's setting: empty is the setting
// left off (keldo reads an empty setting as an unset one).
struct ChoiceValue {
  std::string_view choice;
  std::string_view value;
};

// One option of the driver: its keyword in the PPD (the name given to `lp -o`), what it stands
// for, whether its value is a whole number, and the choices whose value is another word for
// keldo (any other value is given to keldo as it is, and keldo judges it).
struct FilterOption {
  std::string_view keyword;
  OptionTarget target;
  std::string_view setting;  // the switch letter, or the environment variable
  bool whole_number;
  std::span<const ChoiceValue> choices = {};
};

inline constexpr ChoiceValue kCheckChoices[] = {{"none", ""}, {"mod43", "mod43"}};
inline constexpr ChoiceValue kFullAsciiChoices[] = {{"off", ""}, {"on", "full-ascii"}};
// The label settings: none is the setting left off, so that a queue prints as keldo does
// without them (the PPD's PageSize gives no form length).
inline constexpr ChoiceValue kNoneChoices[] = {{"none", ""}};
inline constexpr ChoiceValue kCsvHeaderChoices[] = {{"off", ""}, {"on", "1"}};

// The driver's options, in the order their switches stand on the command line. An option that is
// not in a queue's PPD is not offered there, and keldo's own default holds.
inline constexpr FilterOption kFilterOptions[] = {
    {"H", OptionTarget::kSwitch, "H", true},  // bar height in printer lines
    {"N", OptionTarget::kSwitch, "N", true},  // narrow element width in dots
    {"S", OptionTarget::kSwitch, "S", true},  // 1 prints the text line above the bars
    {"K", OptionTarget::kSwitch, "K", true},  // left margin in columns
    {"R", OptionTarget::kSwitch, "R", true},  // barcodes per row (0: as many as fit)
    {"EscpSetup", OptionTarget::kEnvironment, "KELDO_ESCP", false},
    {"DataEncoding", OptionTarget::kEnvironment, "KELDO_DATA_ENCODING", false},
    {"CheckCharacter", OptionTarget::kEnvironment, "KELDO_CHECK", false, kCheckChoices},
    {"FullAscii", OptionTarget::kEnvironment, "KELDO_CODE39", false, kFullAsciiChoices},
    {"RowPitch", OptionTarget::kEnvironment, "KELDO_ROW_PITCH", false, kNoneChoices},
    {"PageLength", OptionTarget::kEnvironment, "KELDO_PAGE_LENGTH", false, kNoneChoices},
    {"CsvColumn", OptionTarget::kEnvironment, "KELDO_CSV_COLUMN", false, kNoneChoices},
    {"CsvHeader", OptionTarget::kEnvironment, "KELDO_CSV_HEADER", false, kCsvHeaderChoices},
    {"CsvCount", OptionTarget::kEnvironment, "KELDO_CSV_COUNT", false, kNoneChoices},
};

// The command set of a queue, fixed by its PPD: no option changes it.
enum class QueueCommandSet { kPcpr, kEscp };

// The value of one option: the job's own or the queue's default.
struct OptionValue {
  std::string keyword;
  std::string value;
};

// What keldo is run with for the job.
struct JobSwitches {
  // After the F switch, one an argument: the command set's E, then the options' switches.
  std::vector<std::string> switches;
  // keldo's settings by name, as a user sets them in the environment for `keldo FFILE`.
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<std::string> warnings;  // values passed over, English
};

// The switches and settings of the options' values. A job's value that is not a single word of
// printable ASCII (a blank would start another switch), or not a whole number where one is
// needed, is passed over with a warning for the queue's default.
JobSwitches SwitchesOf(QueueCommandSet command_set, const std::vector<OptionValue>& values,
                       const std::vector<OptionValue>& defaults);

}  // namespace keldo
