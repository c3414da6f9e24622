#include "cups/queue_options.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <string_view>

#include "platform/linux/printer/printer_destinations.h"

// CUPS filters read their queue's PPD through libcups' PPD functions, which it marks deprecated
// for applications (not for drivers, which have no other way).
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace keldo {
namespace {

// The PPD attribute that fixes the queue's command set: "pcpr" or "escp".
constexpr const char* kCommandSetAttribute = "KeldoCommandSet";
// The scheduler's file names and messages are UTF-8.
constexpr const char* kPathEncoding = "UTF-8";

class ParsedOptions {
 public:
  explicit ParsedOptions(const char* text) {
    count_ = cupsParseOptions(text != nullptr ? text : "", 0, &options_);
  }
  ~ParsedOptions() { cupsFreeOptions(count_, options_); }
  ParsedOptions(const ParsedOptions&) = delete;
  ParsedOptions& operator=(const ParsedOptions&) = delete;

  const char* Get(std::string_view name) const {
    return cupsGetOption(std::string(name).c_str(), count_, options_);
  }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

}  // namespace

bool ReadQueueOptions(const char* ppd_path, const char* job_options, QueueOptions& options,
                      std::string& failure) {
  const ParsedOptions job(job_options);
  ppd_file_t* ppd = nullptr;
  if (ppd_path != nullptr && *ppd_path != '\0') {
    ppd = ppdOpenFile(ppd_path);
    if (ppd == nullptr) {
      int line = 0;
      // The name on one line, its control bytes shown as escapes: a line end in it would start
      // a line of its own in the scheduler's log.
      failure = ShownSetting(ppd_path, kPathEncoding) + ": " + ppdErrorString(ppdLastError(&line)) +
                " at line " + std::to_string(line);
      return false;
    }
    ppdMarkDefaults(ppd);
    const ppd_attr_t* set = ppdFindAttr(ppd, kCommandSetAttribute, nullptr);
    if (set != nullptr && set->value != nullptr && std::string_view(set->value) == "escp") {
      options.command_set = QueueCommandSet::kEscp;
    }
  }
  for (const FilterOption& option : kFilterOptions) {
    const std::string keyword(option.keyword);
    const char* given = job.Get(option.keyword);
    if (ppd != nullptr) {
      if (ppdFindOption(ppd, keyword.c_str()) == nullptr) continue;  // not offered on this queue
      const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, keyword.c_str());
      if (marked != nullptr) options.defaults.push_back({keyword, marked->choice});
      if (given == nullptr && marked != nullptr) {
        options.values.push_back({keyword, marked->choice});
        continue;
      }
    }
    if (given != nullptr) options.values.push_back({keyword, given});
  }
  if (ppd != nullptr) ppdClose(ppd);
  return true;
}

}  // namespace keldo
