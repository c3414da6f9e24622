/*
 * Turns bars, spaces and margin blanks into printer bytes at the end of a PrintLine. AppendBar and
 * AppendSpace share AppendElement, which finds the width in dots, splits it into commands and
 * picks the encoder by printerType: 0 for PC-PR, any other value for ESC/P. Room is checked before
 * each write because PrintLine keeps no limit itself.
 */
#include "barcode/graphics.h"

#include <string>

#include "platform/run_error.h"

namespace keldo {
namespace {

// One command carries at most this many columns.
constexpr int kMaxColumns = 100;

enum class Element { kBar, kSpace };

// Comparing with the room left cannot wrap for a huge request, as size plus more could; it relies
// on the line being within kStringLimit already.
void EnsureRoom(const PrintLine& line, std::size_t more) {
  if (more > kStringLimit - line.size()) {
    throw RunError(error::kOutOfStringSpace, Step::kElementLength, "bar line: longer than 16 MiB");
  }
}

// NEC PC-PR: ESC "U" (bar) or ESC "V" (space), four decimal digits, then one column of data that
// the printer repeats.
void AppendPcprCommand(Element element, int columns, PrintLine& line) {
  const bool bar = element == Element::kBar;
  // Six command bytes, then three of bar data or one of space data.
  EnsureRoom(line, bar ? 9 : 7);
  const char command[] = {'\x1B',
                          bar ? 'U' : 'V',
                          static_cast<char>('0' + columns / 1000 % 10),
                          static_cast<char>('0' + columns / 100 % 10),
                          static_cast<char>('0' + columns / 10 % 10),
                          static_cast<char>('0' + columns % 10)};
  line.append({command, sizeof command});
  if (bar) {
    line.append(3, '\xFF');
  } else {
    line.push_back('\0');
  }
}

// Epson ESC/P: ESC "*" 39 (24-dot graphics), nL, nH = 0, then three bytes per column.
void AppendEscpCommand(Element element, int columns, PrintLine& line) {
  const std::size_t data = static_cast<std::size_t>(columns) * 3;
  EnsureRoom(line, 5 + data);
  // The count fits the single byte nL only because AppendElement passes at most kMaxColumns.
  const char header[] = {'\x1B', '*', '\x27', static_cast<char>(columns), '\0'};
  line.append({header, sizeof header});
  line.append(data, element == Element::kBar ? '\xFF' : '\0');
}

void AppendElement(Element element, const Settings& settings, std::string_view currentPattern,
                   PrintLine& line) {
  if (settings.narrowDots < 0) {
    throw RunError(error::kIllegalArgument, Step::kNarrowWidth,
                   "narrow element width N" + std::to_string(settings.narrowDots) +
                       ": a width cannot be negative");
  }
  int elementDots = settings.narrowDots;
  if (!currentPattern.empty() && currentPattern.front() == '1') {
    elementDots = WideDots(settings.narrowDots);
  }
  // A narrowDots of 40 makes a wide element of 14 * 40 / 5 = 112 dots, sent as 100 columns and
  // then 12. The body runs once even for width 0, which still puts out a command of zero columns.
  do {
    const int columns = elementDots > kMaxColumns ? kMaxColumns : elementDots;
    elementDots -= columns;
    if (settings.printerType == 0) {
      AppendPcprCommand(element, columns, line);
    } else {
      AppendEscpCommand(element, columns, line);
    }
  } while (elementDots > 0);
}

}  // namespace

void AppendBar(const Settings& settings, std::string_view currentPattern, PrintLine& line) {
  AppendElement(Element::kBar, settings, currentPattern, line);
}

void AppendSpace(const Settings& settings, std::string_view currentPattern, PrintLine& line) {
  AppendElement(Element::kSpace, settings, currentPattern, line);
}

void AppendBlanks(int count, PrintLine& line) {
  if (count < 0) {
    throw RunError(error::kIllegalArgument, Step::kMarginBlanks,
                   "left margin K" + std::to_string(count) + ": a margin cannot be negative");
  }
  // The cast needs the check above: a negative count would turn into a huge size.
  EnsureRoom(line, static_cast<std::size_t>(count));
  line.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace keldo
