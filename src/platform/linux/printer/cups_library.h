#pragma once

#include <cups/cups.h>

namespace keldo {

// The libcups calls a cups: or an ipp: destination makes. libcups is loaded when such a
// destination is first opened, so that every other run starts without it and the thirty libraries
// it needs.
struct CupsLibrary {
  decltype(&::cupsLastError) last_error;
  decltype(&::cupsSetPasswordCB2) set_password_cb2;
  decltype(&::httpConnect2) http_connect2;
  decltype(&::cupsServer) server;
  decltype(&::ippPort) ipp_port;
  decltype(&::cupsEncryption) encryption;
  decltype(&::cupsGetNamedDest) get_named_dest;
  decltype(&::cupsFreeDests) free_dests;
  decltype(&::cupsCreateJob) create_job;
  decltype(&::cupsStartDocument) start_document;
  decltype(&::cupsCancelJob2) cancel_job2;
  decltype(&::cupsWriteRequestData) write_request_data;
  decltype(&::httpSetTimeout) http_set_timeout;
  decltype(&::cupsFinishDocument) finish_document;
  decltype(&::httpClose) http_close;
  // The IPP requests of an ipp: destination, built and read.
  decltype(&::cupsLastErrorString) last_error_string;
  decltype(&::cupsUser) user;
  decltype(&::httpSeparateURI) separate_uri;
  decltype(&::ippNewRequest) ipp_new_request;
  decltype(&::ippAddString) ipp_add_string;
  decltype(&::ippAddStrings) ipp_add_strings;
  decltype(&::ippAddInteger) ipp_add_integer;
  decltype(&::ippAddBoolean) ipp_add_boolean;
  decltype(&::ippDelete) ipp_delete;
  decltype(&::ippFindAttribute) ipp_find_attribute;
  decltype(&::ippContainsString) ipp_contains_string;
  decltype(&::ippContainsInteger) ipp_contains_integer;
  decltype(&::ippGetInteger) ipp_get_integer;
  decltype(&::ippGetString) ipp_get_string;
  decltype(&::cupsDoRequest) do_request;
  decltype(&::cupsSendRequest) send_request;
  decltype(&::cupsGetResponse) get_response;
};

// The loaded library, or null when libcups cannot be loaded.
const CupsLibrary* LoadCupsLibrary();

}  // namespace keldo
