/*
 * Appends the printer commands for one bar or space to a print line. AppendBar and AppendSpace
 * both go through AppendElement, which works out the width in dots, cuts it into commands of at
 * most max_columns and has each written in the form that the command set's bit_image calls for.
 * Errors leave as RunError, with the step at which they arose.
 */
#include "printer_commands/graphics.h"

#include <string>

#include "platform/run_error.h"

namespace keldo {
namespace {

enum class Element { kBar, kSpace };

// Called before a command's first byte is appended, so a command that does not fit leaves no part
// of itself in the line. Commands appended earlier for the same element do stay.
void EnsureRoom(const PrintLine& line, std::size_t more) {
  if (more > kStringLimit - line.size()) {
    throw RunError(error::kOutOfStringSpace, Step::kElementLength, LongerThanTheLimit("bar line"));
  }
}

// PC-PR: ESC, the bar or space letter, four decimal digits, then one column of data that the
// printer repeats (a 24-pin column for a bar, an 8-pin one for a space).
void AppendRepeatColumn(const CommandSet& commands, Element element, int columns, PrintLine& line) {
  const bool bar = element == Element::kBar;
  EnsureRoom(line, commands.ElementBytes(bar, columns));
  // The count is padded with zeros: 100 columns are sent as "0100", 7 as "0007".
  const char command[] = {'\x1B',
                          bar ? commands.bar_command : commands.space_command,
                          static_cast<char>('0' + columns / 1000 % 10),
                          static_cast<char>('0' + columns / 100 % 10),
                          static_cast<char>('0' + columns / 10 % 10),
                          static_cast<char>('0' + columns % 10)};
  line.append({command, sizeof command});
  // What the table's total leaves after these six bytes is the column data: 9 - 6 = 3 bytes for a
  // bar, 7 - 6 = 1 for a space.
  const std::size_t data = commands.ElementBytes(bar, columns) - sizeof command;
  line.append(data, bar ? '\xFF' : '\0');
}

// ESC/P: ESC "*" m nL, nH = 0, then the bytes of every column.
void AppendColumns(const CommandSet& commands, Element element, int columns, PrintLine& line) {
  const bool bar = element == Element::kBar;
  const std::size_t bytes = commands.ElementBytes(bar, columns);
  EnsureRoom(line, bytes);
  // nH can stay 0 only because max_columns is 100 and AppendElement never passes more; a limit
  // above 255 would need the high byte as well.
  const char header[] = {'\x1B', bar ? commands.bar_command : commands.space_command,
                         commands.image_mode, static_cast<char>(columns), '\0'};
  static_assert(sizeof header == kEscpJapanese.header_bytes);
  line.append({header, sizeof header});
  line.append(bytes - sizeof header, bar ? '\xFF' : '\0');
}

[[gnu::cold, gnu::noinline]] void ThrowNegativeNarrow(std::int16_t narrowDots) {
  throw RunError(
      error::kIllegalArgument, Step::kNarrowWidth,
      "narrow element width N" + std::to_string(narrowDots) + ": a width cannot be negative");
}

// The pattern's first character chooses the width: "1" is wide, while another character or an
// empty pattern is narrow. Returns the full width in dots, however many commands it took.
int AppendElement(Element element, std::int16_t narrowDots, const CommandSet& commands,
                  std::string_view pattern, PrintLine& line) {
  if (narrowDots < 0) ThrowNegativeNarrow(narrowDots);
  int elementDots = narrowDots;
  if (!pattern.empty() && pattern.front() == '1') elementDots = WideDots(narrowDots);
  const int width = elementDots;
  // A width of 250 dots goes out as 100, 100 and 50 columns. The test comes last, so a width of 0
  // still sends one command, with no columns.
  do {
    const int columns = elementDots > commands.max_columns ? commands.max_columns : elementDots;
    elementDots -= columns;
    if (commands.bit_image == BitImage::kRepeatColumn) {
      AppendRepeatColumn(commands, element, columns, line);
    } else {
      AppendColumns(commands, element, columns, line);
    }
  } while (elementDots > 0);
  return width;
}

}  // namespace

int AppendBar(std::int16_t narrowDots, const CommandSet& commands, std::string_view pattern,
              PrintLine& line) {
  return AppendElement(Element::kBar, narrowDots, commands, pattern, line);
}

int AppendSpace(std::int16_t narrowDots, const CommandSet& commands, std::string_view pattern,
                PrintLine& line) {
  return AppendElement(Element::kSpace, narrowDots, commands, pattern, line);
}

void ThrowNegativeMargin(int count) {
  throw RunError(error::kIllegalArgument, Step::kMarginBlanks,
                 "left margin K" + std::to_string(count) + ": a margin cannot be negative");
}

// Raises the same error, step and text as EnsureRoom, so a line overfilled with blanks is reported
// just like one overfilled with bars.
void ThrowBlanksTooLong() {
  throw RunError(error::kOutOfStringSpace, Step::kElementLength, LongerThanTheLimit("bar line"));
}

}  // namespace keldo
