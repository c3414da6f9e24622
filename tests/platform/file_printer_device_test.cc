#include "platform/linux/file_printer_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/run_error.h"

namespace keldo {
namespace {

class FilePrinterDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/keldo-device-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  static int ErrorOf(const std::string& path, std::string_view bytes = "x") {
    QuietStepBoundary steps;
    FilePrinterDevice device(path, steps);
    try {
      device.Open();
      device.Write(bytes);
      device.CloseWithin({});
    } catch (const RunError& failure) {
      return failure.number();
    }
    return 0;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::string dir_;
};

TEST_F(FilePrinterDeviceTest, ARegularFileIsCreatedOrTruncatedAndGetsEveryByte) {
  const std::string path = dir_ + "/out.prn";
  { std::ofstream(path) << "old content that is longer"; }
  QuietStepBoundary steps;
  FilePrinterDevice device(path, steps);
  device.Open();
  EXPECT_TRUE(device.BuffersAcrossLines());
  const std::string bytes("\x1B\0\r\n\x1A\xFF", 6);
  device.Write(bytes);
  device.CloseWithin("end");
  EXPECT_EQ(Read(path), bytes + "end");
}

TEST_F(FilePrinterDeviceTest, ACharacterDeviceIsWrittenAsItIs) {
  QuietStepBoundary steps;
  FilePrinterDevice device("/dev/null", steps);
  device.Open();
  EXPECT_FALSE(device.BuffersAcrossLines());
  device.Write("abc");
  device.CloseWithin({});
}

TEST_F(FilePrinterDeviceTest, SystemErrorsBecomePrinterMessages) {
  EXPECT_EQ(ErrorOf("/dev/full"), 27);                     // ENOSPC: out of paper
  EXPECT_EQ(ErrorOf(dir_ + "/missing/out.prn"), 68);       // ENOENT at open
  EXPECT_EQ(ErrorOf(dir_), 68);                            // EISDIR
  EXPECT_EQ(ErrorOf(dir_ + "/" + std::string(300, 'n')), 68);  // ENAMETOOLONG
  // A running executable cannot be opened for writing (ETXTBSY), even by root.
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(ErrorOf(self), 70);
}

TEST_F(FilePrinterDeviceTest, AReadOnlyFileIsWriteProtectedForOrdinaryUsers) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a mode-0444 file";
  const std::string path = dir_ + "/ro.prn";
  { std::ofstream(path) << ""; }
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(ErrorOf(path), 70);
}

}  // namespace
}  // namespace keldo
