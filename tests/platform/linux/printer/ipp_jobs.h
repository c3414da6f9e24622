#pragma once

#include <string>
#include <vector>

namespace keldo::test {

// A job at an IPP printer or a CUPS queue, as Get-Jobs tells it.
struct IppJob {
  int id = 0;
  int state = 0;  // ipp_jstate_t
};

// Every job (of any state) that the printer at the URI knows, oldest first; empty when it does not
// answer.
std::vector<IppJob> JobsAt(const std::string& printer_uri);
// True when the job is pending, held or printing.
bool Active(const IppJob& job);
// The states of the jobs at the URI, oldest first, once none is active (a bounded wait: a printer
// ends a cancelled job at its own pace); as they are when the wait runs out.
std::vector<int> EndStates(const std::string& printer_uri);

}  // namespace keldo::test
