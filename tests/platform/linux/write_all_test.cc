#include "platform/linux/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace keldo {
namespace {

// More than a pipe takes at once, so that the write is taken in parts while it is read.
TEST(WriteAllTest, WritesEveryByteThroughAPipeThatTakesThemInParts) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_GT(::fcntl(fds[1], F_SETPIPE_SZ, 4096), 0);
  std::string bytes(200'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    ::close(fds[1]);
    std::string read;
    char block[1000];
    for (ssize_t n; (n = ::read(fds[0], block, sizeof block)) > 0;) read.append(block, n);
    ::_exit(read == bytes ? 0 : 1);
  }
  ::close(fds[0]);
  EXPECT_TRUE(WriteAll(fds[1], bytes.data(), bytes.size()));
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader got other bytes";
}

TEST(WriteAllTest, AFailedWriteIsFalseWithItsErrno) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  errno = 0;
  EXPECT_FALSE(WriteAll(fd, "abc", 3));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(WriteAll(fd, "", 0));  // nothing to write is no failure
  ::close(fd);
}

}  // namespace
}  // namespace keldo
