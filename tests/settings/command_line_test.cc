#include "settings/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"

namespace keldo {
namespace {

// One argument read as the one switch of the command line.
std::string OneSwitch(const std::string& argument) {
  const CommandLine line = ReadCommandLine({argument});
  EXPECT_LE(line.switches, 1) << argument;
  return line.parameters[0];
}

TEST(CommandLineTest, PreparesEachArgumentByTheCommandTailRules) {
  struct Case {
    std::string argument;
    std::string expected;
  };
  const Case cases[] = {
      {"   dabc", "DABC"},           // leading blanks skipped, letters upper-cased
      {"\tdabc", "\tDABC"},          // a tab is not skipped
      {"fdata.txt  ", "FDATA.TXT"},  // trailing blanks dropped
      {"da b", "DA B"},              // blanks inside belong to the value
      {"h1 2", "H1 2"},              // read as 12, as in a data file
      {"Fmy labels.txt", "FMY LABELS.TXT"},
      {"d12\rh3", "D12"},                // cut at a carriage return
      {std::string("d1\0h2", 5), "D1"},  // and at a NUL
      {"", ""},
      {"    ", ""},
      // the second byte of a double-byte character is never changed, half-width kana neither
      {"d\x82"
       "a"
       "b",
       "D\x82"
       "aB"},
      {"d\xE0"
       "z"
       "z",
       "D\xE0"
       "zZ"},
      {"d\xB1"
       "a",
       "D\xB1"
       "A"},
      {"d" + test::Sj("ａ") + "q", "D" + test::Sj("ａ") + "Q"},
  };
  for (const Case& c : cases) EXPECT_EQ(OneSwitch(c.argument), c.expected) << c.argument;
}

TEST(CommandLineTest, EachArgumentIsOneSwitchOfAtMostTen) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> slots;
  };
  const Case cases[] = {
      {{"D123", "H2"}, {"D123", "H2"}},
      {{"D123 H2"}, {"D123 H2"}},                // one argument, one switch
      {{"", "D1", "   ", "h2 "}, {"D1", "H2"}},  // empty and all-blank ones passed over
      {{"D1\tH2", "K3"}, {"D1\tH2", "K3"}},      // a tab separates nothing
      {{"D1\rH2", "K3"}, {"D1"}},                // a CR ends the command line
      {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
      {{}, {}},
      {{"", " "}, {}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments);
    EXPECT_EQ(line.switches, static_cast<int>(c.slots.size()));
    for (int slot = 0; slot < kParameterSlots; ++slot) {
      const std::string expected = slot < static_cast<int>(c.slots.size()) ? c.slots[slot] : "";
      EXPECT_EQ(line.parameters[slot], expected)
          << "argument " << (c.arguments.empty() ? "" : c.arguments[0]) << " slot " << slot;
    }
  }
}

TEST(CommandLineTest, KeepsTheDataFileNameAsWritten) {
  struct Case {
    std::vector<std::string> arguments;
    std::string written;
  };
  const Case cases[] = {
      {{"Fmy Labels.txt"}, "my Labels.txt"},
      {{"fA.txt", "-fB.txt", "H2"}, "B.txt"},  // the last F switch wins, after its "-"
      {{"F-"}, "-"},
      {{"/F./-"}, "./-"},
      {{"D1"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadCommandLine(c.arguments).data_file_written, c.written);
}

TEST(CommandLineTest, WarnsAboutWhatMayHaveBeenMeantAsTwoSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {{"D123 H2"},
       {"\"D123 H2\" is one switch, its blanks part of its value; two switches are two "
        "arguments: \"D123\" \"H2\""}},
      {{"DA  /k3 x"},
       {"\"DA  /k3 x\" is one switch, its blanks part of its value; two switches are two "
        "arguments: \"DA\" \"/k3 x\""}},
      {{"DA B"}, {}},            // B is no switch letter
      {{"Fmy labels.txt"}, {}},  // nor L
      {{"DA Hello"}, {}},        // H takes a number
      {{"H1 2"}, {}},            // a number with a blank inside
      {{"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "K3", "H2"},
       {"at most ten switches are read: \"K3\" and those after it are passed over"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadCommandLine(c.arguments).warnings, c.warnings) << c.arguments[0];
  }
}

TEST(CommandLineTest, HelpWordsCountOnlyAlone) {
  struct Case {
    std::vector<std::string> arguments;
    HelpWord word;
  };
  const Case cases[] = {
      {{"-h"}, HelpWord::kHelp},         {{"-H"}, HelpWord::kHelp},
      {{"/h"}, HelpWord::kHelp},         {{"/H"}, HelpWord::kHelp},
      {{"-?"}, HelpWord::kHelp},         {{"/?"}, HelpWord::kHelp},
      {{"help"}, HelpWord::kHelp},       {{"-help"}, HelpWord::kHelp},
      {{"", " -h "}, HelpWord::kHelp},   {{"-v"}, HelpWord::kVersion},
      {{"-V"}, HelpWord::kVersion},      {{"/v"}, HelpWord::kVersion},
      {{"version"}, HelpWord::kVersion}, {{"-version"}, HelpWord::kVersion},
      {{"-h", "D1"}, HelpWord::kNone},  // beside another switch, the switch H
      {{"HELP"}, HelpWord::kNone},       {{"/V"}, HelpWord::kNone},
      {{"-h2"}, HelpWord::kNone},        {{}, HelpWord::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpWordOf(c.arguments), c.word) << (c.arguments.empty() ? "" : c.arguments.back());
  }
}

}  // namespace
}  // namespace keldo
