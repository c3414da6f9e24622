/*
 * Reads one keldo configuration file in two independent steps: a bounded read of the whole file
 * into a string, then a pass over that text which sorts its lines into settings and warnings. A
 * bad line or a failed read becomes a warning record, so the caller can go on with whatever was
 * good. The parser does no I/O and takes the test for known names as a function, so it needs no
 * table of settings.
 */
#include "platform/linux/configuration_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace keldo {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string_view Unquoted(std::string_view value) {
  // The length test keeps a lone quote as it is: that one character is both front and back.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// A name as the environment has it: letters, digits and "_", not beginning with a digit.
bool IsName(std::string_view name) {
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

}  // namespace

ConfigurationText ParseConfiguration(std::string_view text, const std::string& file,
                                     bool (*known)(std::string_view name)) {
  ConfigurationText result;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The last line may have no line feed; end is then the text's size, and end + 1 would step
    // past it.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    // Trimmed drops only spaces and tabs, so a carriage return left here would end up in the
    // value.
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string_view name =
        Trimmed(line.substr(0, equals == std::string_view::npos ? line.size() : equals));
    // A NUL would cut the value short once it is read as a C string.
    if (equals == std::string_view::npos || !IsName(name) ||
        line.find('\0') != std::string_view::npos) {
      result.warnings.push_back({file, number, "", "not a setting (NAME=value)"});
    } else if (!known(name)) {
      result.warnings.push_back({file, number, std::string(name), "no such setting"});
    } else {
      // Only the first "=" splits, so A=b=c gives the value b=c. Trimming comes before unquoting,
      // so blanks inside quotes survive. Repeated names are all kept, in order.
      result.entries.push_back(
          {std::string(name), std::string(Unquoted(Trimmed(line.substr(equals + 1)))), number});
    }
  }
  return result;
}

bool ReadConfigurationFile(const std::string& path, std::string& text,
                           std::vector<ConfigurationWarning>& warnings) {
  const auto unreadable = [&](std::string reason) {
    warnings.push_back({path, 0, "", "cannot be read: " + std::move(reason)});
    return false;
  };
  // Without waiting: a FIFO put in its place holds no run.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;  // no such file: nothing to read
    return unreadable(std::strerror(errno));
  }
  struct stat info {};
  // The check is on the open descriptor, so it concerns the very file that is read below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return unreadable("not a regular file");
  }
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close may change errno.
      const int err = errno;
      ::close(fd);
      return unreadable(std::strerror(err));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Tested after each block, so a file of exactly 65536 bytes passes and a longer one is given
    // up at most 4096 bytes beyond the limit.
    if (text.size() > kConfigurationLimit) {
      ::close(fd);
      return unreadable("longer than " + std::to_string(kConfigurationLimit / 1024) + " KiB");
    }
  }
  ::close(fd);
  return true;
}

}  // namespace keldo
