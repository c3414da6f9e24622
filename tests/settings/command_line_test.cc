#include "settings/command_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
      {"  d12 \r h3", "D12"},            // then trimmed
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
      {{"D123 H2"}, {"D123 H2"}},                        // one argument, one switch
      {{"", "D1", "   ", "h2 "}, {"D1", "H2"}},          // empty and all-blank ones passed over
      {{"D1\tH2", "K3"}, {"D1\tH2", "K3"}},              // a tab separates nothing
      {{"D1\rH2", "K3"}, {"D1", "K3"}},                  // a CR ends its own argument only
      {{std::string("D1\0H2", 5), "K3"}, {"D1", "K3"}},  // as a NUL does
      {{"\rD1", "K3"}, {"K3"}},                          // nothing before it: no switch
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
    std::optional<std::size_t> argument;  // the one the name is in
  };
  const Case cases[] = {
      {{"Fmy Labels.txt"}, "my Labels.txt", 0},
      {{"fA.txt", "-fB.txt", "H2"}, "B.txt", 1},  // the last F switch wins, after its "-"
      {{"F-"}, "-", 0},
      {{"/F./-"}, "./-", 0},
      {{"", "  fC.txt \rx", "D1"}, "C.txt", 1},  // blanks dropped, what a CR ends cut off
      {{"D1"}, "", std::nullopt},
      {{}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments);
    EXPECT_EQ(line.data_file_written, c.written);
    ASSERT_EQ(line.data_file_argument, c.argument) << c.written;
    // The front door takes the name shown from that argument alone, converted for showing.
    if (c.argument) {
      EXPECT_EQ(DataFileWritten(c.arguments[*c.argument]), c.written);
    }
  }
}

TEST(CommandLineTest, TheFilesAreAskedOnlyWhenTheWarningIsWritten) {
  const CommandLine line = ReadCommandLine({"  list ", "D1", "lost"});
  // The reading keeps the parts: the argument as written, without its blanks.
  ASSERT_EQ(line.warnings.size(), 2u);
  EXPECT_EQ(line.warnings[0].kind, ArgumentWarning::Kind::kSelectsNoSwitch);
  EXPECT_EQ(line.warnings[0].argument, "list");
  std::vector<std::string> asked;
  const NamesFile names_file = [&asked](std::string_view name) {
    asked.emplace_back(name);
    return name == "LIST";
  };
  EXPECT_EQ(WarningText(line.warnings[0], names_file),
            "\"list\" selects no switch and is passed over: \"Flist\" would print the data file "
            "list");
  EXPECT_EQ(WarningText(line.warnings[1], names_file),
            "\"lost\" selects no switch and is passed over: \"Dlost\" would print the datum LOST");
  EXPECT_EQ(asked, (std::vector<std::string>{"LIST", "LOST"}));  // as an F switch gives them
  // A name that reads as a file's needs no look.
  asked.clear();
  EXPECT_EQ(WarningTexts(ReadCommandLine({"labels.txt"}).warnings, names_file),
            std::vector<std::string>{"\"labels.txt\" selects no switch and is passed over: "
                                     "\"Flabels.txt\" would print the data file labels.txt"});
  EXPECT_TRUE(asked.empty());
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
    EXPECT_EQ(WarningTexts(ReadCommandLine(c.arguments).warnings), c.warnings) << c.arguments[0];
  }
}

TEST(CommandLineTest, BlanksInsideAnArgumentAreLookedAtOnce) {
  const std::string blanks(100000, ' ');
  struct Case {
    std::string argument;
    std::string slot;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"H" + blanks + "2", "H" + blanks + "2", {}},  // one number, no second switch
      {"D1" + blanks + "h2",
       "D1" + blanks + "H2",
       {"\"D1" + std::string(75, ' ') +
        "...\" is one switch, its blanks part of its value; two "
        "switches are two arguments: \"D1\" \"h2\""}},
      {"DA" + blanks + "B" + blanks + "K3",
       "DA" + blanks + "B" + blanks + "K3",
       {"\"DA" + std::string(75, ' ') +
        "...\" is one switch, its blanks part of its value; two "
        "switches are two arguments: \"DA" +
        std::string(75, ' ') + "...\" \"K3\""}},
      {"DA" + blanks, "DA", {}},  // trailing blanks are no part of it
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine({c.argument});
    EXPECT_EQ(line.parameters[0], c.slot);
    EXPECT_EQ(WarningTexts(line.warnings), c.warnings);
  }
}

TEST(CommandLineTest, WarnsAboutAnArgumentThatSelectsNoSwitch) {
  const auto passed_over = [](const std::string& argument, const std::string& would) {
    return "\"" + argument + "\" selects no switch and is passed over: " + would;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {{"123"}, {passed_over("123", "\"D123\" would print the datum 123")}},
      {{"A-100", "H2"}, {passed_over("A-100", "\"DA-100\" would print the datum A-100")}},
      {{"abc"}, {passed_over("abc", "\"Dabc\" would print the datum ABC")}},  // as D reads it
      {{"-123"}, {passed_over("-123", "\"D-123\" would print the datum -123")}},
      {{"1.5"}, {passed_over("1.5", "\"D1.5\" would print the datum 1.5")}},
      {{"labels.txt"},
       {passed_over("labels.txt", "\"Flabels.txt\" would print the data file labels.txt")}},
      {{"/tmp/LIST.CSV"},
       {passed_over("/tmp/LIST.CSV",
                    "\"F/tmp/LIST.CSV\" would print the data file /tmp/LIST.CSV")}},
      {{"./list"}, {passed_over("./list", "\"F./list\" would print the data file ./list")}},
      {{"-"}, {passed_over("-", "\"F-\" would print the data file from standard input")}},
      {{"/"}, {passed_over("/", "\"D/\" would print the datum /")}},
      {{"//H4"}, {passed_over("//H4", "\"D//H4\" would print the datum //H4")}},
      {{"X", "D1"}, {passed_over("X", "\"DX\" would print the datum X")}},
      {{"\x1B[2J"}, {passed_over("\\x1B[2J", "\"D\\x1B[2J\" would print the datum \\x1B[2J")}},
      // Every switch letter, in either case, after one prefix or none: no warning.
      {{"D1", "f", "-e1", "/h2", "n2", "S1", "k3", "-R2", "/d", "-F"}, {}},
      {{" ", ""}, {}},  // passed over without a word
      {{"A1 H2"},
       {passed_over("A1 H2", "\"DA1 H2\" would print the datum A1 H2"),
        "\"A1 H2\" is one switch, its blanks part of its value; two switches are two arguments: "
        "\"A1\" \"H2\""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WarningTexts(ReadCommandLine(c.arguments).warnings), c.warnings) << c.arguments[0];
  }
}

TEST(CommandLineTest, AnArgumentThatNamesAFileWouldBeTheDataFile) {
  // The name as an F switch gives it, upper-cased.
  const NamesFile names_file = [](std::string_view name) { return name == "LIST"; };
  EXPECT_EQ(WarningTexts(ReadCommandLine({"list"}).warnings, names_file),
            std::vector<std::string>{
                "\"list\" selects no switch and is passed over: \"Flist\" would print the data "
                "file list"});
  EXPECT_EQ(WarningTexts(ReadCommandLine({"lost"}).warnings, names_file),
            std::vector<std::string>{
                "\"lost\" selects no switch and is passed over: \"Dlost\" would print the datum "
                "LOST"});
}

TEST(CommandLineTest, NamesWhatACarriageReturnCutOff) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {{"D12\r34", "H5"},
       {"\"D12\\x0D34\": a carriage return ends the argument: \"34\" after it is passed over"}},
      {{std::string("D12\0H5", 6)},
       {"\"D12\\x00H5\": a NUL byte ends the argument: \"H5\" after it is passed over"}},
      {{"\r34"},
       {"\"\\x0D34\": a carriage return ends the argument: \"34\" after it is passed over"}},
      {{"D1\r\n"},
       {"\"D1\\x0D\\x0A\": a carriage return ends the argument: \"\\x0A\" after it is "
        "passed over"}},
      {{"D1\r  "}, {}},  // nothing but blanks cut off
      {{"D1\r"}, {}},
      // What it cut off is no switch of its own: it is named, not read.
      {{"x\rD1"},
       {"\"x\" selects no switch and is passed over: \"Dx\" would print the datum X",
        "\"x\\x0DD1\": a carriage return ends the argument: \"D1\" after it is passed over"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WarningTexts(ReadCommandLine(c.arguments).warnings), c.warnings) << c.arguments[0];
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
    EXPECT_EQ(ReadCommandLine(c.arguments).help_word, c.word)
        << (c.arguments.empty() ? "" : c.arguments.back());
  }
}

}  // namespace
}  // namespace keldo
