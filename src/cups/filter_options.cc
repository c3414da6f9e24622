/*
 * Turns a queue's option values into keldo's switches and environment settings. SwitchesOf walks
 * kFilterOptions, so that table sets the order of the results and keywords outside it are ignored.
 * Each value must pass Fits before use; otherwise the queue's default is tried under the same
 * test, with a warning either way.
 */
#include "cups/filter_options.h"

#include <algorithm>

namespace keldo {
namespace {

bool IsWord(std::string_view value) {
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// One leading minus is allowed, but "-" alone and "+5" fail; the size of the number is not
// checked.
bool IsWholeNumber(std::string_view value) {
  if (value.starts_with('-')) value.remove_prefix(1);
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Fits(const FilterOption& option, std::string_view value) {
  return IsWord(value) && (!option.whole_number || IsWholeNumber(value));
}

// The value keldo is given for an option's value: its choice's, or the value itself.
std::string SettingOf(const FilterOption& option, const std::string& value) {
  for (const ChoiceValue& choice : option.choices) {
    if (choice.choice == value) return std::string(choice.value);
  }
  return value;
}

// The first entry wins when a keyword occurs twice.
const OptionValue* Find(const std::vector<OptionValue>& values, std::string_view keyword) {
  for (const OptionValue& value : values) {
    if (value.keyword == keyword) return &value;
  }
  return nullptr;
}

}  // namespace

JobSwitches SwitchesOf(QueueCommandSet command_set, const std::vector<OptionValue>& values,
                       const std::vector<OptionValue>& defaults) {
  JobSwitches job;
  job.switches.emplace_back(command_set == QueueCommandSet::kPcpr ? "E0" : "E1");
  for (const FilterOption& option : kFilterOptions) {
    const OptionValue* chosen = Find(values, option.keyword);
    // Defaults are consulted only for a value that does not fit, not for an absent one.
    if (chosen == nullptr) continue;
    std::string value = chosen->value;
    if (!Fits(option, value)) {
      const OptionValue* fallback = Find(defaults, option.keyword);
      const bool usable = fallback != nullptr && Fits(option, fallback->value);
      // With N=abc and a default of 2, the warning names both and the switch becomes N2. A value
      // that is not one word is left out of the text, so its blanks or line breaks cannot split
      // the message.
      job.warnings.push_back(
          "option " + std::string(option.keyword) + "=" +
          (IsWord(value) ? value : "(not one word)") + " is not " +
          (option.whole_number ? "a whole number" : "a single word") +
          (usable ? ": the queue's default " + fallback->value : ": passed over"));
      if (!usable) continue;
      value = fallback->value;
    }
    if (option.target == OptionTarget::kSwitch) {
      job.switches.push_back(std::string(option.setting) + value);
    } else {
      job.settings.emplace_back(option.setting, SettingOf(option, value));
    }
  }
  return job;
}

}  // namespace keldo
