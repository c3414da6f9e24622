#include "platform/linux/files/linux_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "support/bytes.h"
#include "support/error_number.h"
#include "support/process.h"
#include "support/scripted_steps.h"

namespace keldo {
namespace {

namespace fs = std::filesystem;

// A temporary directory that is the current directory while the test runs, as the data file's
// name is taken relative to where keldo was started.
class LinuxFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override { fs::current_path(previous_); }

  static void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Everything the named file holds, read through the reader.
  std::string ReadAll(std::string_view name) {
    std::unique_ptr<ByteReader> reader = files_.OpenForReading(name);
    std::string bytes;
    for (int byte = reader->Peek(); byte != ByteReader::kEnd; byte = reader->Peek()) {
      bytes.push_back(static_cast<char>(byte));
      reader->Skip();
    }
    return bytes;
  }

  int ErrorOf(std::string_view name) {
    return test::ErrorNumberOf([&] { files_.OpenForReading(name); });
  }

  test::TempDir temp_;
  fs::path root_ = temp_.path();
  fs::path previous_;
  QuietStepBoundary steps_;
  LinuxFiles files_{"UTF-8", steps_};
};

TEST_F(LinuxFilesTest, FindsEachPartOfTheNameWithoutCase) {
  Write("data.txt", "one");
  Write("Sub/Inner/list.TXT", "two");
  EXPECT_EQ(ReadAll("data.txt"), "one");
  EXPECT_EQ(ReadAll("DATA.TXT"), "one");
  EXPECT_EQ(ReadAll("SUB/INNER/LIST.TXT"), "two");
  EXPECT_EQ(ReadAll("./sub//inner/../INNER/List.txt"), "two");
  EXPECT_EQ(ReadAll((root_ / "SUB/INNER/LIST.TXT").string()), "two");
}

TEST_F(LinuxFilesTest, TakesTheExactNameBeforeOthersOfAnotherCase) {
  Write("data.txt", "lower");
  Write("DATA.TXT", "upper");
  EXPECT_EQ(ReadAll("DATA.TXT"), "upper");
  EXPECT_EQ(ReadAll("data.txt"), "lower");
}

TEST_F(LinuxFilesTest, ConvertsTheNameToTheConsoleEncoding) {
  Write("データ.txt", "kana");
  EXPECT_EQ(ReadAll(test::Sj("データ.TXT")), "kana");
}

// A name that is no CP932 text arrives as the command line leaves it: the text that converts in
// CP932, the other bytes as they were, ASCII letters upper-cased but a trail byte's. It opens the
// file it names; the parts that are CP932 text are still found without case.
TEST_F(LinuxFilesTest, ANameOutsideCp932OpensTheFileItNames) {
  EncodingConverter from_console("CP932", "UTF-8");
  const auto given = [&](std::string_view utf8) { return from_console.Convert(utf8); };
  Write("café.txt", "e");
  Write("Ä/über.TXT", "u");
  Write("\xF0\x9F\x98\x80x.txt", "emoji");
  Write("データä/list.txt", "mixed");
  Write("Latin\xE9.txt", "not UTF-8");  // a name that is no text of the console at all
  Write("twice/café.txt", "lower");
  Write("twice/CAFé.TXT", "upper");
  const std::pair<std::string, std::string> cases[] = {
      {"café.txt", "e"},
      {"CAFé.TXT", "e"},
      {"Ä/über.TXT", "u"},
      {"Ä/üBER.TXT", "u"},
      {"\xF0\x9F\x98\x80X.TXT", "emoji"},
      {"データä/LIST.TXT", "mixed"},
      {"LATIN\xE9.TXT", "not UTF-8"},
      {"twice/CAFé.TXT", "upper"},  // the entry equal byte for byte first
  };
  for (const auto& [name, bytes] : cases) EXPECT_EQ(ReadAll(given(name)), bytes) << name;
  EXPECT_EQ(ErrorOf(given("twice/Café.txt")), error::kBadFileName);
  EXPECT_EQ(ErrorOf(given("cafè.txt")), error::kFileNotFound);
  EXPECT_EQ(ErrorOf(given("Ö/über.txt")), error::kPathNotFound);
}

TEST_F(LinuxFilesTest, ReadsEveryByteAcrossItsReadBlocks) {
  std::string bytes;
  for (int i = 0; i < 700000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  Write("big.bin", bytes);
  EXPECT_TRUE(test::SameBytes(bytes, ReadAll("BIG.BIN")));
}

TEST_F(LinuxFilesTest, MapsEachOpenFailureToItsMessage) {
  Write("data.txt", "x");
  Write("Data.TXT", "y");
  Write("file.txt", "z");
  fs::create_directory("folder");
  const std::string too_long(300, 'A');
  struct Case {
    std::string name;
    int number;
  };
  for (const Case& c :
       {Case{"MISSING.TXT", error::kFileNotFound}, Case{"FOLDER/MISSING.TXT", error::kFileNotFound},
        Case{"NODIR/DATA.TXT", error::kPathNotFound},
        Case{"FILE.TXT/DATA.TXT", error::kPathNotFound}, Case{too_long, error::kBadFileName},
        Case{"FOLDER/" + too_long, error::kBadFileName},
        Case{"DATA.txt", error::kBadFileName},  // data.txt and Data.TXT
        Case{"FOLDER", error::kPathFileAccessError}, Case{"folder", error::kPathFileAccessError},
        Case{"/", error::kPathFileAccessError}}) {
    EXPECT_EQ(ErrorOf(c.name), c.number) << c.name;
  }
}

// The program itself, started in the temporary directory: the name from the command line is
// upper-cased and still finds the file; a failure is the exit status.
TEST_F(LinuxFilesTest, TheProgramPrintsTheFileNamedWithoutCase) {
  Write("data.txt", "H1\r\nS0\r\n**********\r\n1\r\n");
  const std::vector<std::string> env = {"KELDO_PRN=out.prn", "KELDO_PORT="};
  EXPECT_EQ(test::RunProcess(KELDO_BINARY, {"Fdata.txt"}, env, root_.string()).status, 0);
  const std::string bytes = test::ReadFile((root_ / "out.prn").string());
  EXPECT_EQ(bytes.substr(0, 11), "\x1B\x63\x31\x1B\x45\x1C\x43\x1B\x42\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");

  EXPECT_EQ(test::RunProcess(KELDO_BINARY, {"Fmissing.txt"}, env, root_.string()).status,
            error::kFileNotFound);

  // A name outside CP932, from the command line.
  Write("café.txt", "H1\r\nS0\r\n**********\r\n1\r\n");
  EXPECT_EQ(test::RunProcess(KELDO_BINARY, {"Fcafé.txt"}, env, root_.string()).status, 0);
  EXPECT_EQ(test::ReadFile((root_ / "out.prn").string()), bytes);
  // Its diagnostics name it as written, the bytes that are no CP932 text as escapes (not as the
  // half-width kana that they would read as).
  Write("éa.txt", "**********\r\na\r\n");
  const auto run = test::RunProcess(KELDO_BINARY, {"Féa.txt", "H1"},
                                    {"KELDO_PRN=out.prn", "KELDO_PORT=", "LC_ALL=C.UTF-8",
                                     "KELDO_CONSOLE_ENCODING=UTF-8", "KELDO_DATA_ENCODING="},
                                    root_.string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.err,
      "keldo: warning: \\xC3\\xA9a.txt: line 2, item 1: \"a\": not in Code 39, left out of the "
      "bars: a (KELDO_CODE39=full-ascii carries them)\n");
}

// A UTF-8 file found without case: its reader's warnings and the run's name it as the user
// wrote it, one name for the run, and come in the order of the lines, though the conversion
// reads ahead.
TEST_F(LinuxFilesTest, TheWarningsNameTheFileAsWrittenInTheOrderOfTheLines) {
  Write("Data.txt",
        "\xEF\xBB\xBF"
        "H1\n**********\nA\xC3\xA4\nB\xF0\x9F\x98\x80\n");
  const test::ProcessResult run = test::RunProcess(
      KELDO_BINARY, {"Fdata.txt"}, {"KELDO_PRN=/dev/null", "KELDO_PORT="}, root_.string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.err,
      "keldo: warning: data.txt: line 3: text that CP932 cannot show, kept as it is:"
      " \\xC3 \\xA4\n"
      "keldo: warning: data.txt: line 3, item 1: \"A\xEF\xBE\x83\xEF\xBD\xA4\": not in Code 39,"
      " left out of the bars: \xEF\xBE\x83 \xEF\xBD\xA4\n"
      "keldo: warning: data.txt: line 4: text that CP932 cannot show, kept as it is:"
      " \\xF0 \\x9F \\x98 \\x80\n"
      "keldo: warning: data.txt: line 4, item 2: \"B\\xF0\\x9F\\x98\\x80\": not in Code 39,"
      // F0 9F and 98 80 are each a lead and a trail byte: left out as two characters.
      " left out of the bars: \\xF0\\x9F \\x98\\x80\n");
}

TEST(LinuxFilesBoundaryTest, EveryBlockReadPassesAStepBoundary) {
  // An item of nothing but NUL bytes is never held (NULs are left out), so only the boundaries
  // between the read blocks let a signal end the run while it is read.
  test::TempDir dir;
  test::WriteFile(dir / "nul.txt", std::string(4 << 20, '\0'));
  // The run stops at its third step boundary.
  test::ScriptedSteps steps(3, [] { throw RunStop(RunStop::Reason::kTerminated); });
  LinuxFiles files("UTF-8", steps);
  std::unique_ptr<ByteReader> file = files.OpenForReading(dir / "nul.txt");
  std::size_t read = 0;
  try {
    for (; file->Peek() != ByteReader::kEnd; file->Skip()) ++read;
    ADD_FAILURE() << "the whole file was read without a boundary";
  } catch (const RunStop&) {
    EXPECT_EQ(steps.checks, 3);
    EXPECT_LT(read, std::size_t{4} << 20);
  }
}

}  // namespace
}  // namespace keldo
