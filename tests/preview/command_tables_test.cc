// keldo-preview reads printer streams with tables of its own, so that drawing keldo's output is a
// real check of it; here the two are held side by side where they describe the same commands.
#include "preview/command_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preview/page_model.h"
#include "printer_commands/command_set.h"

namespace keldo {
namespace {

// The family is told by how the set sends bit images, not by its name; every other kind of bit
// image is read with the ESC/P tables.
bool IsPcpr(const CommandSet& commands) { return commands.bit_image == BitImage::kRepeatColumn; }

// Returns a copy of the first entry with this code, or nullopt when the table has none, so callers
// assert the result before they read it.
std::optional<preview::Command> Find(std::span<const preview::Command> table, char code) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [code](const preview::Command& c) { return c.code == code; });
  if (found == table.end()) return std::nullopt;
  return *found;
}

std::span<const preview::Command> EscapeTable(const CommandSet& commands) {
  if (IsPcpr(commands)) return preview::kPcprEscape;
  return preview::kEscpEscape;
}

std::span<const preview::Command> FsTable(const CommandSet& commands) {
  if (IsPcpr(commands)) return preview::kPcprFs;
  return preview::kEscpFs;
}

// A piece is an introducer byte, a command letter and the parameters, so a command with one
// parameter must be three bytes long. The size is asserted first because the checks after it read
// the first two bytes.
TEST(CommandTablesTest, EverySetUpPieceIsACommandThePreviewKnowsWithItsLength) {
  for (const CommandSet& commands : kCommandSets) {
    for (const std::string_view piece : commands.set_up) {
      ASSERT_GE(piece.size(), 2u) << commands.name;
      ASSERT_TRUE(piece[0] == '\x1B' || piece[0] == '\x1C') << commands.name;
      const auto table = piece[0] == '\x1B' ? EscapeTable(commands) : FsTable(commands);
      const auto command = Find(table, piece[1]);
      ASSERT_TRUE(command) << commands.name << ": " << piece[1];
      EXPECT_EQ(piece.size(), 2u + static_cast<std::size_t>(command->params))
          << commands.name << ": " << piece[1];
    }
  }
}

// Walks the set-up in order and keeps the last pitch and line spacing selected, so a later piece
// overrides an earlier one. A set-up that leaves either unselected fails.
TEST(CommandTablesTest, TheSetUpSelectsTheTextCellAndLinePitchOfTheTable) {
  for (const CommandSet& commands : kCommandSets) {
    std::optional<int> pitch;
    std::optional<int> line_spacing;
    for (const std::string_view piece : commands.set_up) {
      if (piece[0] != '\x1B') continue;
      const auto command = Find(EscapeTable(commands), piece[1]);
      ASSERT_TRUE(command) << commands.name << ": " << piece[1];
      if (command->action == preview::Action::kPitch) pitch = command->value;
      if (command->action == preview::Action::kLineSpacing) line_spacing = command->value;
    }
    ASSERT_TRUE(pitch && line_spacing) << commands.name;
    // With 1440 units to the inch, 10 characters per inch would make a cell of 144 units.
    EXPECT_EQ(*pitch, preview::kUnitsPerInchX / commands.characters_per_inch) << commands.name;
    EXPECT_EQ(*pitch, commands.CellUnits()) << commands.name;  // both count 1/1440 inch
    EXPECT_EQ(*line_spacing, preview::kUnitsPerInchY / commands.line_pitch_inverse_inch)
        << commands.name;
  }
}

// The bar and space letters must lead to the same kind of graphics command in the preview's table;
// what is compared next depends on the family.
TEST(CommandTablesTest, TheBitImagesHaveTheTablesBytesAndDensity) {
  for (const CommandSet& commands : kCommandSets) {
    const auto bar = Find(EscapeTable(commands), commands.bar_command);
    const auto space = Find(EscapeTable(commands), commands.space_command);
    ASSERT_TRUE(bar && space) << commands.name;
    if (IsPcpr(commands)) {
      // ESC, the letter and four digits, then the one column the printer repeats.
      EXPECT_EQ(bar->action, preview::Action::kRepeatColumn);
      EXPECT_EQ(space->action, preview::Action::kRepeatColumn);
      // The fixed part is 1 + 1 + 4 = 6 bytes and the entry's value is the size of the column, so
      // a 3-byte column would give 9 bytes in all.
      EXPECT_EQ(commands.bar_bytes, 6u + static_cast<std::size_t>(bar->value));
      EXPECT_EQ(commands.space_bytes, 6u + static_cast<std::size_t>(space->value));
      EXPECT_EQ(commands.dots_per_inch, preview::GraphicsDpi(preview::CommandFamily::kPcpr));
      continue;
    }
    EXPECT_EQ(bar->action, preview::Action::kBitImage) << commands.name;
    EXPECT_EQ(space->action, preview::Action::kBitImage) << commands.name;
    // Here the density and column size come from the mode number, not from the command letter, so
    // the mode is looked up in its own table and must be found before it is read.
    const auto mode =
        std::find_if(preview::kEscpBitImageModes.begin(), preview::kEscpBitImageModes.end(),
                     [&](const preview::BitImageMode& m) { return m.mode == commands.image_mode; });
    ASSERT_NE(mode, preview::kEscpBitImageModes.end()) << commands.name;
    EXPECT_EQ(mode->dpi, commands.dots_per_inch) << commands.name;
    EXPECT_EQ(static_cast<std::size_t>(mode->bytes), commands.column_bytes) << commands.name;
    EXPECT_EQ(commands.dots_per_inch, preview::GraphicsDpi(preview::CommandFamily::kEscp));
  }
}

}  // namespace
}  // namespace keldo
