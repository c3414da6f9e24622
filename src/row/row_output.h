#pragma once

#include "printer/line_output.h"
#include "row/row.h"

namespace keldo {

// A row's lines on paper, each printed as its layout says. The lines are as they were afterwards.

// The text line, when the row prints one.
inline void SendTextLine(Row& row, LineOutput& lines) {
  if (row.layout.text_line) lines.SendLine(row.text);
}

// The bar line, as many times as the row prints it.
inline void SendBarLines(Row& row, LineOutput& lines) {
  lines.SendLine(row.bars, row.layout.bar_lines);  // the same line, unchanged
}

// A file-mode row: its text line (or an empty line), its bar lines and two empty lines. Inline:
// once a row.
inline void SendFileRow(Row& row, LineOutput& lines) {
  if (row.layout.text_line) {
    lines.SendLine(row.text);
  } else {
    lines.EndLine();
  }
  SendBarLines(row, lines);
  lines.EndLine();
  lines.EndLine();
}

}  // namespace keldo
