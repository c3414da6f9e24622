#pragma once

#include <string>

#include "platform/files.h"

namespace keldo {

// Reads the next item of the data file into item (its storage is reused). Blanks before it are
// skipped. A quoted item is every byte up to the closing quote; after it blanks are skipped and a
// comma or a line end is taken, any other byte stays for the next item. A plain item runs to a
// comma or a line end (CR LF, CR, LF, or LF CR) and loses leading tabs and trailing blanks, the
// full-width blank counting as a blank at either end. NUL bytes are dropped; a Ctrl-Z is the end
// of the file. Nothing left to read ends the run with error 62. The bytes one item passes over,
// NULs and blanks left out of it included (its ending comma or line end not), are held to the
// string limit: past it, error 14, so that an endless stream is never read for ever. Returns
// whether NUL bytes were dropped from the item.
bool ReadItem(ByteReader& file, std::string& item);

// True when the file holds nothing more than blanks before its end or a Ctrl-Z. The blanks are
// held to the string limit like an item's bytes.
bool AtEndOfFile(ByteReader& file);

}  // namespace keldo
