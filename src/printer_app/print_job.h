#pragma once

#include <pappl/pappl.h>

namespace keldo {

// PAPPL's callbacks for a keldo printer's jobs. Each job runs keldo in a child process of its own
// (see job_child.h): a data file, a list of lines, a CSV document or printer bytes. Every other
// format is refused with a state message that says what to send.

// A keldo data file, the driver's own format.
bool PrintDataFile(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
// text/plain: one datum a line, in the job's charset (UTF-8 unless it names another).
bool PrintTextList(pappl_job_t* job, pappl_device_t* device, void* data);
// text/csv: the column of each record that keldo-csv-column names, in the job's charset (UTF-8
// unless it names another), read with the job's CSV options.
bool PrintCsvList(pappl_job_t* job, pappl_device_t* device, void* data);
// application/vnd.cups-raw: to the printer as it is.
bool PrintRawBytes(pappl_job_t* job, pappl_device_t* device, void* data);
// A format keldo does not print; data is the state message (const char*).
bool RefuseFormat(pappl_job_t* job, pappl_device_t* device, void* data);
// PWG and Apple raster arrive through the raster callbacks, which refuse them at the start.
bool RefuseRaster(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool RefuseRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                      unsigned page);
bool RefuseRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                      unsigned y, const unsigned char* line);

// What a job of another format is told.
#define KELDO_SEND_INSTEAD                                                             \
  "send a keldo data file (application/vnd.keldo-data), a list with one datum a line " \
  "(text/plain), a CSV document with keldo-csv-column (text/csv) or printer bytes "    \
  "(application/vnd.cups-raw)"

}  // namespace keldo
