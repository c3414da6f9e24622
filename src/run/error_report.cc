/*
 * Builds a run error's report as one string for the caller to write.
 */
#include "run/error_report.h"

#include <cstdio>
#include <string_view>

#include "platform/error_messages.h"

namespace keldo {

std::string ErrorReport(const RunError& failure) {
  // Even two full 32-bit values fit: 8 digits, a colon, 8 digits and the NUL make 18.
  char location[32];
  std::snprintf(location, sizeof location, "%04X:%04X", static_cast<unsigned>(failure.module()),
                static_cast<unsigned>(failure.offset()));
  std::string report = "\n";
  report += ErrorMessage(failure.number());
  report += "\nmodule=";
  report += NameOf(failure.module());
  report += " at address ";
  report += location;
  report += "\n";
  // Without a detail the report ends at the address line.
  if (!failure.detail().empty()) report += "keldo: " + failure.detail() + "\n";
  return report;
}

}  // namespace keldo
