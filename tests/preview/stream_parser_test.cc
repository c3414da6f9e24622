// The printer byte stream laid out on the page: golden streams built from named parts.
#include "preview/stream_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "preview/model_printers.h"
#include "support/bytes.h"
#include "support/printer_bytes.h"

namespace keldo::preview {
namespace {

using test::EscpBar;
using test::EscpSpace;
using test::kCrLf;
using test::kSetupEscp;
using test::kSetupPcpr;
using test::PcprBar;
using test::PcprSpace;

constexpr std::uint32_t kAllPins = 0xFFFFFF;
constexpr int kPcprColumn = 9;  // 1/160 inch
constexpr int kEscpColumn = 8;  // 1/180 inch
constexpr int kPica = 144;      // 1/10 inch, the pitch after a reset
constexpr int kElite = 120;     // 1/12 inch, the pitch of keldo's set-up sequences
constexpr int kEighth = 45;     // 1/8 inch, the line pitch of keldo's set-up sequences

struct Case {
  const char* name;
  CommandFamily set;
  std::string stream;
  std::vector<DotColumns> columns;
  std::vector<TextCell> text;
};

TEST(StreamParserTest, LaysOutGoldenStreams) {
  const Case cases[] = {
      {"PC-PR narrow bar",
       CommandFamily::kPcpr,
       PcprBar(2),
       {{0, 0, 2, kPcprColumn, kAllPins}},
       {}},
      {"PC-PR wide space moves the next bar",
       CommandFamily::kPcpr,
       PcprSpace(5) + PcprBar(2),
       {{5 * kPcprColumn, 0, 2, kPcprColumn, kAllPins}},
       {}},
      {"ESC/P bar columns",
       CommandFamily::kEscp,
       EscpSpace(1) + EscpBar(3),
       {{kEscpColumn, 0, 3, kEscpColumn, kAllPins}},
       {}},
      {"ESC/P columns of their own pins",
       CommandFamily::kEscp,
       test::Hex("1B 2A 27 03 00 80 00 01 80 00 01 00 F0 00"),
       {{0, 0, 2, kEscpColumn, 0x800001}, {2 * kEscpColumn, 0, 1, kEscpColumn, 0x00F000}},
       {}},
      {"100-column commands join into one bar",
       CommandFamily::kPcpr,
       PcprBar(100) + PcprBar(40),
       {{0, 0, 140, kPcprColumn, kAllPins}},
       {}},
      {"ESC/P 100-column commands join too",
       CommandFamily::kEscp,
       EscpBar(100) + EscpBar(40),
       {{0, 0, 140, kEscpColumn, kAllPins}},
       {}},
      {"zero-count commands draw nothing and take no room",
       CommandFamily::kPcpr,
       PcprBar(0) + PcprSpace(0) + "A",
       {},
       {{0, 0, kPica, 'A'}}},
      {"ESC/P zero-count commands too",
       CommandFamily::kEscp,
       EscpBar(0) + EscpSpace(0) + "A",
       {},
       {{0, 0, kPica, 'A'}}},
      {"text cells and blanks",
       CommandFamily::kPcpr,
       "A B",
       {},
       {{0, 0, kPica, 'A'}, {2 * kPica, 0, kPica, 'B'}}},
      {"blanks position graphics like text",
       CommandFamily::kEscp,
       kSetupEscp + "  " + EscpBar(1),
       {{2 * kElite, 0, 1, kEscpColumn, kAllPins}},
       {}},
      {"CR LF starts the next line at the margin",
       CommandFamily::kPcpr,
       kSetupPcpr + "AB" + kCrLf + "C",
       {},
       {{0, 0, kElite, 'A'}, {kElite, 0, kElite, 'B'}, {0, kEighth, kElite, 'C'}}},
      {"LF alone keeps the column",
       CommandFamily::kEscp,
       kSetupEscp + "A\nB",
       {},
       {{0, 0, kElite, 'A'}, {kElite, kEighth, kElite, 'B'}}},
      {"ESC/P set-up draws nothing",
       CommandFamily::kEscp,
       kSetupEscp + EscpBar(1),
       {{0, 0, 1, kEscpColumn, kAllPins}},
       {}},
      {"PC-PR set-up draws nothing",
       CommandFamily::kPcpr,
       kSetupPcpr + PcprBar(1),
       {{0, 0, 1, kPcprColumn, kAllPins}},
       {}},
      {"Shift-JIS pair in two cells, half-width kana in one",
       CommandFamily::kPcpr,
       test::Sj("１") + "\xB1" + "A",
       {},
       {{0, 0, 2 * kPica, 0x8250}, {2 * kPica, 0, kPica, 0xB1}, {3 * kPica, 0, kPica, 'A'}}},
      {"PC-PR 8-pin space column",
       CommandFamily::kPcpr,
       test::Hex("1B 56 30 30 30 32 81"),
       {{0, 0, 2, kPcprColumn, 0xE00007}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Document document = ParseStream(c.stream, c.set);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.pages[0].columns, c.columns);
    EXPECT_EQ(document.pages[0].text, c.text);
    EXPECT_EQ(document.warnings, std::vector<std::string>{});
  }
}

TEST(StreamParserTest, SuccessiveBarLinesAreOneEighthInchApart) {
  const std::string line = "  " + PcprBar(3) + kCrLf;
  const Document document = ParseStream(kSetupPcpr + line + line, CommandFamily::kPcpr);
  const std::vector<DotColumns> expected = {{2 * kElite, 0, 3, kPcprColumn, kAllPins},
                                            {2 * kElite, kEighth, 3, kPcprColumn, kAllPins}};
  EXPECT_EQ(document.pages.at(0).columns, expected);
}

TEST(StreamParserTest, PagesEndAfterElevenInchesOrAtFormFeed) {
  // 88 lines of 1/8 inch fill 11 inches: the 89th line is the first of page 2.
  const std::string page = kSetupEscp + "A" + std::string(88, '\n') + "B";
  const Document document = ParseStream(page + "\fC\n\n\n", CommandFamily::kEscp);
  ASSERT_EQ(document.pages.size(), 3u);  // the feeds after C make no empty page of their own
  EXPECT_EQ(document.pages[1].text, (std::vector<TextCell>{{kElite, 0, kElite, 'B'}}));
  EXPECT_EQ(document.pages[2].text, (std::vector<TextCell>{{2 * kElite, 0, kElite, 'C'}}));
}

// The pages and warnings of a stream fed to the parser in pieces of `piece` bytes.
Document ParseInPieces(const std::string& stream, CommandFamily set, std::size_t piece) {
  Document document;
  StreamParser parser(
      set, [&document](const Page& page) { document.pages.push_back(page); },
      [&document](const std::string& warning) { document.warnings.push_back(warning); });
  for (std::size_t at = 0; at < stream.size(); at += piece) parser.Feed(stream.substr(at, piece));
  parser.Finish();
  return document;
}

TEST(StreamParserTest, AStreamInPiecesIsLaidOutAsAWhole) {
  // Every kind of command and a Shift-JIS pair, cut anywhere by the pieces; an unknown command and
  // one cut by the end of the stream name their offsets in the whole stream.
  const std::string pcpr = kSetupPcpr + "AB " + test::Sj("カ") + PcprSpace(3) + PcprBar(100) +
                           "\x1BV0002\x81" + kCrLf + "\x1Bz" + std::string(90, '\n') + "C" +
                           "\x1BU00";
  const std::string escp = kSetupEscp + test::Hex("1B 33 10 1B 4A 20") + EscpBar(50) +
                           test::Hex("1B 4B 02 00 81 7E 1B 24 10 00") + "D\f\fE" +
                           test::Hex("1B 2A 27 05 00 FF FF FF");
  for (const auto& [stream, set] :
       {std::pair{pcpr, CommandFamily::kPcpr}, {escp, CommandFamily::kEscp}}) {
    const Document whole = ParseStream(stream, set);
    ASSERT_EQ(whole.pages.size(), set == CommandFamily::kPcpr ? 2u : 3u);
    ASSERT_EQ(whole.warnings.size(), set == CommandFamily::kPcpr ? 2u : 1u);
    for (std::size_t piece : {1, 2, 3, 7, 64}) {
      SCOPED_TRACE(piece);
      const Document pieces = ParseInPieces(stream, set, piece);
      ASSERT_EQ(pieces.pages.size(), whole.pages.size());
      for (std::size_t i = 0; i < whole.pages.size(); ++i) {
        EXPECT_EQ(pieces.pages[i].columns, whole.pages[i].columns);
        EXPECT_EQ(pieces.pages[i].text, whole.pages[i].text);
      }
      EXPECT_EQ(pieces.warnings, whole.warnings);
    }
  }
}

TEST(StreamParserTest, EachPageIsHandedOnWhenItEnds) {
  // One page in memory at a time: a page goes out at its form feed, before the stream goes on;
  // blank pages wait for a page after them, and those at the end are dropped.
  std::vector<std::string> seen;
  StreamParser parser(
      CommandFamily::kPcpr,
      [&seen](const Page& page) { seen.push_back(page.empty() ? "blank" : "page"); },
      [](const std::string&) {});
  parser.Feed("A\f");
  EXPECT_EQ(seen, std::vector<std::string>{"page"});
  parser.Feed("\fB\f\f");
  EXPECT_EQ(seen, (std::vector<std::string>{"page", "blank", "page"}));
  parser.Finish();
  EXPECT_EQ(seen, (std::vector<std::string>{"page", "blank", "page"}));
}

TEST(StreamParserTest, ACellStruckAgainIsHeldOnce) {
  // The head passing over the same cells again and again, by CR or by backspace, leaves the page
  // with what they show: one cell or run each, however long the stream; another character struck
  // on a cell shows as well.
  const std::string bar_line = PcprBar(2) + PcprSpace(2) + PcprBar(100) + PcprBar(3);
  struct Overprint {
    const char* name;
    std::string once;
    std::vector<DotColumns> columns;
    std::vector<TextCell> text;
  };
  const Overprint cases[] = {
      {"CR", "A\r", {}, {{0, 0, kPica, 'A'}}},
      {"backspace", "A\b", {}, {{0, 0, kPica, 'A'}}},
      {"a kanji and backspaces", test::Sj("漢") + "\b\b", {}, {{0, 0, 2 * kPica, 0x8ABF}}},
      {"two characters on one cell", "A\bB\r", {}, {{0, 0, kPica, 'A'}, {0, 0, kPica, 'B'}}},
      {"a bar line",
       bar_line + "\r",
       {{0, 0, 2, kPcprColumn, kAllPins}, {4 * kPcprColumn, 0, 103, kPcprColumn, kAllPins}},
       {}},
  };
  for (const Overprint& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stream;
    for (int i = 0; i < 5000; ++i) stream += c.once;
    const Document document = ParseInPieces(stream, CommandFamily::kPcpr, 4096);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.pages[0].columns, c.columns);
    EXPECT_EQ(document.pages[0].text, c.text);
  }
}

TEST(StreamParserTest, DetectsTheCommandSetFromTheSetUpSequence) {
  EXPECT_EQ(DetectCommandSet(kSetupPcpr + PcprBar(1)), CommandFamily::kPcpr);
  EXPECT_EQ(DetectCommandSet(kSetupEscp + EscpBar(1)), CommandFamily::kEscp);
  EXPECT_EQ(DetectCommandSet("  " + EscpBar(1)), CommandFamily::kEscp);
  EXPECT_EQ(DetectCommandSet("text only"), CommandFamily::kPcpr);
  EXPECT_EQ(FindCommandSet("text only"), std::nullopt);
}

}  // namespace
}  // namespace keldo::preview
