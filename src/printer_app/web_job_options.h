#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printer_app/printer_options.h"

namespace keldo {

// The options of a job from keldo's page travel in a file beside the job's document
// (DOCUMENT.options, NAME=VALUE lines): PAPPL 1.3.1's papplJobCreateWithFile encodes the options
// it is given as printer defaults, which the new job never copies, so such a job would print with
// none of them. The page's documents are made in PAPPL's directory for temporary files, which no
// IPP client writes to, with this prefix.
inline constexpr std::string_view kWebDocumentPrefix = "keldo-web-";

std::string WebOptionsPath(std::string_view document);

// True for a document the page made: directly in the temporary directory, with the prefix.
bool IsWebDocument(std::string_view temporary_directory, std::string_view document);

std::string WebOptionsText(const std::vector<JobValue>& values);
// The values of the file's lines; a line without = is passed over.
std::vector<JobValue> WebOptionsOf(std::string_view text);

// The job's values with the given ones in their place (or added): the page's choice wins over
// the printer's defaults, as a job's own attribute does.
void MergeJobValues(std::vector<JobValue>& values, const std::vector<JobValue>& given);

// The job's values with those of its options file, when its document is one the page made.
void AddWebJobValues(std::string_view temporary_directory, std::string_view document,
                     std::vector<JobValue>& values);

// Removes the options files whose documents PAPPL has removed with their jobs.
void RemoveStaleWebOptions(const std::string& temporary_directory);

}  // namespace keldo
