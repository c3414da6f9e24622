#pragma once

#include <cups/cups.h>

namespace keldo {

// The libcups calls a cups: destination makes. libcups is loaded when such a destination is
// first opened, so that every other run starts without it and the thirty libraries it needs.
struct CupsLibrary {
  decltype(&::cupsLastError) lastError;
  decltype(&::cupsSetPasswordCB2) setPasswordCB2;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::cupsServer) server;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) encryption;
  decltype(&::cupsGetNamedDest) getNamedDest;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsCreateJob) createJob;
  decltype(&::cupsStartDocument) startDocument;
  decltype(&::cupsCancelJob2) cancelJob2;
  decltype(&::cupsWriteRequestData) writeRequestData;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::cupsFinishDocument) finishDocument;
  decltype(&::httpClose) httpClose;
};

// The loaded library, or null when libcups cannot be loaded.
const CupsLibrary* LoadCupsLibrary();

}  // namespace keldo
