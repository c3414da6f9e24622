#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "preview/page_model.h"

namespace keldo::preview {

// The command set a stream is written in, read from its first command that only one of the two
// sets has (keldo's set-up sequences start with ESC "c" "1" or ESC "@"); none when no such
// command is in `stream`.
std::optional<CommandFamily> FindCommandSet(std::string_view stream);
// The same, PC-PR when none is found.
CommandFamily DetectCommandSet(std::string_view stream);

// Lays out a printer byte stream on pages as the printer would print it, as the bytes come:
// each page is handed on as soon as it ends (a form feed, or the feed past its last line), so
// only one page is ever held. Any byte stream is accepted: commands the printer would not
// understand, truncated or oversized ones become warnings, never failures.
class StreamParser {
 public:
  using PageSink = std::function<void(const Page&)>;
  using WarningSink = std::function<void(const std::string&)>;
  // page_length: the form's, in vertical units (kShortestPage to kLongestPage).
  StreamParser(CommandFamily set, PageSink on_page, WarningSink on_warning,
               int page_length = kPageLength);
  ~StreamParser();
  StreamParser(const StreamParser&) = delete;
  StreamParser& operator=(const StreamParser&) = delete;

  // The next bytes of the stream; a command they cut waits for the bytes that follow.
  void Feed(std::string_view bytes);
  // The end of the stream: a command still cut is warned about, and the last page handed on
  // (blank pages at the end are not; a stream that prints nothing gives one blank page).
  void Finish();

 private:
  class Machine;
  std::unique_ptr<Machine> machine_;
};

// The stream as printed, held whole: for tests and small streams.
Document ParseStream(std::string_view stream, CommandFamily set, int page_length = kPageLength);

}  // namespace keldo::preview
