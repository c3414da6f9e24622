/*
 * Sends a file-mode row's lines from top to bottom.
 */
#include "row/row_output.h"

namespace keldo {

void SendFileRow(Row& row, LineOutput& lines) {
  if (row.layout.text_line) {
    lines.SendLine(row.text);
  } else {
    // Keeps the count at FileRowLines: 3 plus bar_lines.
    lines.EndLine();
  }
  SendBarLines(row, lines);
  lines.EndLine();
  lines.EndLine();
}

}  // namespace keldo
