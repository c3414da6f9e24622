#pragma once

#include <string_view>

#include "platform/console.h"

namespace keldo {

// A console that nobody watches: everything written to it is left out.
class SilentConsole : public Console {
 public:
  void ClearScreen() override {}
  void Write(std::string_view) override {}
  void EndLine() override {}
  void StartNewLine() override {}
  void EndTypedLine(bool) override {}
  bool HasScreen() const override { return false; }
  void MoveCursor(int, int) override {}
  void SaveCursor() override {}
  void RestoreCursor() override {}
  void SetColour(int) override {}
  void Flush() override {}
  void GiveBack() override {}
  void WriteLine(std::string_view) override {}
};

}  // namespace keldo
