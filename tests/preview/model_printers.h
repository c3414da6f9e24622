/*
 * Lets GoogleTest print page model values in failed assertions, finding these overloads by
 * argument-dependent lookup, so they must stay in the types' own namespace.
 */
#pragma once

#include <ostream>

#include "preview/page_model.h"

namespace keldo::preview {

// Readable failure messages for the page model.
inline void PrintTo(const DotColumns& run, std::ostream* out) {
  *out << "{x " << run.x << ", y " << run.y << ", " << run.count << " x " << run.width << ", dots "
       << std::hex << run.dots << std::dec << "}";
}
// std::hex sticks to the stream, so std::dec must follow or later numbers would print in hex.
inline void PrintTo(const TextCell& cell, std::ostream* out) {
  *out << "{x " << cell.x << ", y " << cell.y << ", width " << cell.width << ", code " << std::hex
       << cell.code << std::dec << "}";
}

}  // namespace keldo::preview
