/*
 * Describes a keldo printer to PAPPL: its media, resolution, callbacks and vendor options.
 * FillKeldoDriver fills the driver data for one of two command sets, with FillMedia setting the
 * paper sizes and AddOption turning each offered entry of kPrinterOptions into IPP attributes.
 * Documents reach the printer through the print-file callback in keldo's own data format, while
 * the raster callbacks refuse their work.
 */
#include "printer_app/drivers.h"

#include <string>
#include <string_view>

#include "printer_app/content_type.h"
#include "printer_app/media_settings.h"
#include "printer_app/print_job.h"
#include "printer_app/printer_options.h"

namespace keldo {
namespace {

// Both command sets print 180 dots an inch across and down (the set-up's line spacing).
constexpr int kDotsPerInch = 180;

// NAME-default, NAME-supported.
std::string Attribute(std::string_view name, std::string_view suffix) {
  std::string attribute(name);
  attribute.append(suffix);
  return attribute;
}

// Adds the default of one option and, except for text, what it supports. The kind decides the
// form: an integer with a range, or a keyword with a list of choices.
void AddOption(ipp_t* attrs, const PrinterOption& option) {
  const std::string_view name = option.name;
  if (option.Kind() == OptionKind::kText) {
    // No NAME-supported: PAPPL then keeps the default as text and shows a text field.
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, Attribute(name, "-default").c_str(), nullptr,
                 "");
    return;
  }
  if (option.Kind() == OptionKind::kNumber) {
    ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, Attribute(name, "-default").c_str(),
                  option.default_number);
    ippAddRange(attrs, IPP_TAG_PRINTER, Attribute(name, "-supported").c_str(), option.lower,
                option.upper);
    return;
  }
  // A string_view need not end in a NUL, which the C calls of CUPS rely on, so keywords are copied
  // into strings first.
  const std::string fallback(option.default_keyword);
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, Attribute(name, "-default").c_str(),
               nullptr, fallback.c_str());
  ipp_attribute_t* supported = nullptr;
  for (const KeywordChoice& choice : option.choices) {
    const std::string keyword(choice.keyword);
    // The first choice creates the attribute. Later ones are set at the index equal to the present
    // count, one past the last value, which makes CUPS extend it: with two values there, the third
    // goes to index 2.
    if (supported == nullptr) {
      supported = ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD,
                               Attribute(name, "-supported").c_str(), nullptr, keyword.c_str());
    } else {
      ippSetString(attrs, &supported, ippGetCount(supported), keyword.c_str());
    }
  }
}

// Lists the fixed sizes first and then the two names that bound custom sizes. The first entry of
// kMedia, from the first source and of the first type, becomes both the default and the medium
// reported as loaded, so reordering kMedia changes what a new printer starts with.
void FillMedia(pappl_pr_driver_data_t& data) {
  data.num_media = 0;
  for (const Medium& size : kMedia) data.media[data.num_media++] = size.name;
  data.media[data.num_media++] = kCustomMinimum;
  data.media[data.num_media++] = kCustomMaximum;
  data.num_source = 1;
  data.source[0] = "tractor";
  data.num_type = 2;
  data.type[0] = "continuous";
  data.type[1] = kLabelMediaType;
  pappl_media_col_t& media = data.media_default;
  papplCopyString(media.size_name, kMedia[0].name, sizeof media.size_name);
  media.size_width = kMedia[0].width;
  media.size_length = kMedia[0].length;
  papplCopyString(media.source, data.source[0], sizeof media.source);
  papplCopyString(media.type, data.type[0], sizeof media.type);
  data.media_ready[0] = media;
}

}  // namespace

bool FillKeldoDriver(pappl_system_t*, const char* driver_name, const char*, const char*,
                     pappl_pr_driver_data_t* driver_data, ipp_t** driver_attrs, void*) {
  const std::string_view name = driver_name != nullptr ? driver_name : "";
  const bool escp = name == "keldo-escp";
  // An unknown driver name is turned down before any driver data is written or attributes are
  // allocated.
  if (!escp && name != "keldo-pcpr") return false;
  pappl_pr_driver_data_t& data = *driver_data;
  data.printfile_cb = PrintDataFile;
  data.rstartjob_cb = RefuseRaster;
  data.rstartpage_cb = RefuseRasterPage;
  data.rwriteline_cb = RefuseRasterLine;
  data.rendpage_cb = RefuseRasterPage;
  data.rendjob_cb = RefuseRaster;
  // The format that the print-file callback takes. The filters of AddFilters convert to this same
  // format, so the two must stay alike.
  data.format = kKeldoDataFormat;
  papplCopyString(data.make_and_model,
                  escp ? "Epson ESC/P (keldo barcodes)" : "NEC PC-PR (keldo barcodes)",
                  sizeof data.make_and_model);
  data.ppm = 1;
  data.kind = PAPPL_KIND_LABEL;
  data.color_supported = PAPPL_COLOR_MODE_MONOCHROME;
  data.color_default = PAPPL_COLOR_MODE_MONOCHROME;
  data.raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1;
  data.num_resolution = 1;
  data.x_resolution[0] = kDotsPerInch;
  data.y_resolution[0] = kDotsPerInch;
  data.x_default = kDotsPerInch;
  data.y_default = kDotsPerInch;
  data.sides_supported = PAPPL_SIDES_ONE_SIDED;
  data.sides_default = PAPPL_SIDES_ONE_SIDED;
  FillMedia(data);

  *driver_attrs = ippNew();
  data.num_vendor = 0;
  for (const PrinterOption& option : kPrinterOptions) {
    if (option.keyword == "EscpSetup" && !escp) continue;  // PC-PR has one set-up
    // The pointer itself is stored, not a copy, so option names have to be NUL-terminated and
    // outlive the driver data. The name must also match the one that AddOption puts before
    // -default and -supported.
    data.vendor[data.num_vendor++] = option.name.data();
    AddOption(*driver_attrs, option);
  }
  return true;
}

}  // namespace keldo
