/*
 * Turns a name given in any letter case into the path of an entry on disk. The name is split at
 * its slashes and the path grows part by part: each part is tried exactly with lstat, then
 * searched for in the directory reached so far. A later part is looked up under the spelling found
 * for the earlier ones, so the order is fixed from left to right.
 */
#include "platform/linux/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <vector>

#include "platform/linux/file_errors.h"

namespace keldo {
namespace {

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string Join(const std::string& directory, std::string_view part) {
  // An empty directory is the start of a relative name, so no slash is put before the part.
  if (directory.empty()) return std::string(part);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += part;
  return path;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The one entry of the directory that equals part without case; none is a missing entry.
std::string MatchWithoutCase(const std::string& directory, std::string_view part, FileStep step) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) ThrowFileError(ENOENT, step);  // an unreadable directory shows no other spelling
  std::string found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!SameWithoutCase(entry->d_name, part)) continue;
    // The scan goes on after a match, so that Data and DATA are both seen for "data".
    if (++matches > 1) ThrowAmbiguousName();
    found = entry->d_name;
  }
  if (matches == 0) ThrowFileError(ENOENT, step);
  return found;
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The views point into name, which must
// outlive them.
std::vector<std::string_view> Parts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    if (slash > start) parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::string LookUpName(std::string_view name) {
  std::string path = !name.empty() && name.front() == '/' ? "/" : "";
  const std::vector<std::string_view> parts = Parts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const FileStep step = i + 1 == parts.size() ? FileStep::kFile : FileStep::kDirectory;
    if (parts[i].size() > NAME_MAX) ThrowFileError(ENAMETOOLONG, step);
    std::string exact = Join(path, parts[i]);
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as an exact match.
    if (::lstat(exact.c_str(), &info) == 0) {
      path = std::move(exact);
    } else if (errno == ENOENT) {
      path = Join(path, MatchWithoutCase(path, parts[i], step));
    } else {
      ThrowFileError(errno, step);
    }
  }
  // A final slash stays: it asks for a directory, which the open then refuses.
  if (!name.empty() && name.back() == '/' && !path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace keldo
